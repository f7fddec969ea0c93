# nlohmann's JSON library (Debian's nlohmann-json3-dev, header only) for every toolchain, as the
# target bknlohmann_json. Its headers include each other as <nlohmann/...>, so the include path
# needs their parent folder; /usr/include itself would hand a MinGW build the Linux headers, so
# the build links the one folder into a folder of its own and puts that on the path.
find_path(BK_NLOHMANN_PARENT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BK_NLOHMANN_PARENT)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev, which ./dev installs)")
endif()
set(bk_nlohmann_include ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${bk_nlohmann_include})
file(CREATE_LINK ${BK_NLOHMANN_PARENT}/nlohmann ${bk_nlohmann_include}/nlohmann SYMBOLIC)
add_library(bknlohmann_json INTERFACE)
target_include_directories(bknlohmann_json SYSTEM INTERFACE ${bk_nlohmann_include})
