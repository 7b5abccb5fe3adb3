# make run   – installs what is missing, builds, starts the reference backend and the desk
# make test  – installs what is missing, builds, lints the QML modules and runs every test
# make package – builds the desk and its .deb (CPack) in BUILD_DIR; a release
#                package: make package BUILD_DIR=build-release BUILD_TYPE=Release
# make fuzz  – builds the libFuzzer targets in build-fuzz (clang) and runs each
#              for FUZZ_SECONDS (default 600)
BUILD_DIR ?= build
BUILD_TYPE ?= Debug
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600

.PHONY: run test deps configure build format fuzz package

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	ninja -C $(BUILD_DIR)

# qmllint fails on any warning, in every QML module.
QML_LINT_TARGETS = quintova_kit_qml_qmllint quintova_printing_qml_qmllint \
	quintova_storefront_qml_qmllint quintova_connections_qml_qmllint quintova_orders_qml_qmllint \
	quintova_catalog_qml_qmllint quintova_store_qml_qmllint quintova_reports_qml_qmllint \
	quintova_team_qml_qmllint quintova_accounts_qml_qmllint quintova_shell_qmllint

test: build
	ninja -C $(BUILD_DIR) $(QML_LINT_TARGETS)
	bash scripts/run-tests.sh $(BUILD_DIR)

package: configure
	ninja -C $(BUILD_DIR) quintova quintova_icons
	cd $(BUILD_DIR) && cpack -G DEB

run: build
	bash scripts/run-desk.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(FUZZ_BUILD_DIR)
