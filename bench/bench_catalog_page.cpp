#include "catalog_body.h"
#include "catalog_ui.h"
#include "store_controller.h"
#include "storefront/catalog/catalog_controller.h"

#include <benchmark/benchmark.h>

namespace {

using CatalogBench::body;

// The products tab taking a freshly loaded catalog: the page's models are
// rebuilt (the rows of the products tab, the groups of the other tab), the
// header's texts are read, and the first screenful of rows answers every
// role, as the list view asks when it builds only the rows in view.
void BM_PublishToProductsTab(benchmark::State &state)
{
    const Catalog catalog = Catalog::fromJson(body());
    CatalogController controller;
    StoreController store(StoreController::Options{QStringLiteral("cardapio.example"), {}, {}});
    CatalogUi page(&controller, &store);
    const QList<int> roles = page.rows()->roleNames().keys();
    constexpr int kRowsInView = 20;
    for (auto _ : state) {
        controller.catalog().set(catalog);
        benchmark::DoNotOptimize(page.title());
        benchmark::DoNotOptimize(page.suggestionsText());
        benchmark::DoNotOptimize(page.tagLabels());
        for (int row = 0; row < kRowsInView; ++row) {
            const QModelIndex index = page.rows()->index(row);
            for (int role : roles) {
                benchmark::DoNotOptimize(page.rows()->data(index, role));
            }
        }
        state.PauseTiming();
        controller.catalog().set(std::nullopt); // the next set is a new snapshot
        state.ResumeTiming();
    }
    state.counters["rows"] = double(page.rows()->rowCount());
}
BENCHMARK(BM_PublishToProductsTab)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
