// The library's only export: the host calls it once, right after loading the library.
#include "core/class_definitions.h"
#include "core/host_services.h"

namespace bk {
namespace {

constexpr int32_t pluginInterfaceVersion = 5;

// The host shows the classes in its palette in the order they register, so the order is fixed.
ControlDefinition* const registrationOrder[] = {
    &bevelButtonDefinition,
    &chasingArrowsDefinition,
    &littleArrowsDefinition,
    &placardDefinition,
    &separatorDefinition,
    &popupArrowDefinition,
    &disclosureTriangleDefinition,
    &imageWellDefinition,
};

}  // namespace
}  // namespace bk

BK_EXPORT void BK_CDECL KOVAPluginMain(bk::HostResolver resolver) {
    bk::setHostResolver(resolver);
    bk::declarePluginVersion(bk::pluginInterfaceVersion);
    for (bk::ControlDefinition* definition : bk::registrationOrder) bk::PluginRegisterControl(definition);
}
