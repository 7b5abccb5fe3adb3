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
