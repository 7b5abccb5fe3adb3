// Reading the catalog response of a large shop (5,000 products in 200
// categories, 300 option groups of 5 options, two groups written out in full
// under each product: 11.6 MB) into records; the target is under 50 ms.
//
// Figures (Release, Debian 12, Qt 6.4.2, GCC 12; a shared 2-core machine
// under load, so CPU time and callgrind's instruction counts are the ones
// to trust, wall time ran 2-5 times higher):
//
//                                   instructions   CPU time
//   BM_ReadCatalog                      122 M       21 ms
//   BM_ReadCatalogWithoutGroupCopies    104 M       16 ms   (2.4 MB body)
//   BM_ParseJsonOnly (QJsonDocument)  1,020 M       96 ms   (the tree alone)
//
// Before, the body went through QJsonDocument and the records' lookups in
// its objects: about 210 ms. Now a one-pass cursor reads the bytes straight
// into the records, and a group's later copies are recognised by their bytes
// and read once, so the 10,000 copies cost about 18 M instructions in all.
// Callgrind: valgrind --tool=callgrind bin/bench/bench_catalog
//   --benchmark_filter=BM_ReadCatalog --benchmark_min_time=0.001, then the
//   inclusive cost of Catalog::fromJson(QByteArrayView) per caller.
#include "catalog_body.h"
#include "storefront/catalog/catalog_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

using CatalogBench::body;
using CatalogBench::leanBody;

// The response bytes into records: JSON parse and the strict reading.
void BM_ReadCatalog(benchmark::State &state)
{
    const QByteArray &bytes = body();
    qsizetype products = 0;
    for (auto _ : state) {
        const Catalog catalog = Catalog::fromJson(bytes);
        products = catalog.allProducts().size();
        benchmark::DoNotOptimize(products);
    }
    state.counters["products"] = double(products);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCatalogWithoutGroupCopies(benchmark::State &state)
{
    const QByteArray &bytes = leanBody();
    for (auto _ : state) {
        const Catalog catalog = Catalog::fromJson(bytes);
        benchmark::DoNotOptimize(catalog.categories.size());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadCatalogWithoutGroupCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's own JSON parse of the same bytes, into a document tree and nothing
// more: what the one-pass reading replaced.
void BM_ParseJsonOnly(benchmark::State &state)
{
    const QByteArray &bytes = body();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    }
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
