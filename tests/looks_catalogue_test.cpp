// The catalogue of looks against the DLL's records, read through the host: every class the DLL
// registers has looks, every class the catalogue names is registered, and every property a look
// sets is one its class declares. The gallery, the benchmarks, the instruction guard and the GDI
// accounting take their looks from the catalogue, so a class it lacks would go unseen by all.
#include <functional>
#include <set>

#include "host/testing/host_testing.h"
#include "looks/catalogue.h"

namespace {

using bkhost::testing::HostTest;

class LooksCatalogue : public HostTest {};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

TEST_F(LooksCatalogue, AgreesWithTheRegisteredClasses) {
    ASSERT_FALSE(host->registeredClassNames().empty());
    EXPECT_EQ(joined(bklooks::mismatchesWithRecords(*host)), "");
}

// The comparison itself, on copies of the catalogue with one thing wrong each.
TEST_F(LooksCatalogue, NamesEachWayALookCanDisagreeWithTheRecords) {
    using bklooks::Look;
    auto lookOf = [](const char* className, const char* name) {
        Look l;
        l.className = className;
        l.name = name;
        l.width = l.height = 16;
        return l;
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<Look>&)> spoil;
        const char* named;
    };
    const Case cases[] = {
        {"a registered class without looks",
         [](std::vector<Look>& looks) { std::erase_if(looks, [](const Look& l) { return l.className == "Placard"; }); },
         "Placard: registered, but the catalogue has no look of it"},
        {"a class not registered", [&](std::vector<Look>& looks) { looks.push_back(lookOf("Gauge", "normal")); },
         "Gauge: in the catalogue, but not registered"},
        {"a setting no class declares",
         [&](std::vector<Look>& looks) {
             Look l = lookOf("BevelButton", "odd");
             l.settings = {{"Bevel", 1}, {"Bevell", 1}};
             looks.push_back(l);
         },
         "BevelButton/odd: sets Bevell, which the class does not declare"},
        {"a caption on a class without one",
         [&](std::vector<Look>& looks) {
             Look l = lookOf("Separator", "odd");
             l.caption = "text";
             looks.push_back(l);
         },
         "Separator/odd: sets Caption, which the class does not declare"},
        {"a picture property of another class",
         [&](std::vector<Look>& looks) {
             Look l = lookOf("ImageWell", "odd");
             l.pictureProperty = "Icon";
             looks.push_back(l);
         },
         "ImageWell/odd: sets Icon, which the class does not declare"},
    };
    for (const Case& c : cases) {
        std::vector<Look> looks = bklooks::catalogue();
        c.spoil(looks);
        EXPECT_EQ(joined(bklooks::mismatchesWithRecords(*host, looks)), std::string("\n  ") + c.named) << c.what;
    }
}

TEST_F(LooksCatalogue, NamesEachLookOnceAndPressesInsideItsBounds) {
    std::set<std::string> names;
    for (const bklooks::Look& look : bklooks::catalogue()) {
        EXPECT_TRUE(names.insert(look.fullName()).second) << look.fullName() << " twice";
        EXPECT_GT(look.width, 0) << look.fullName();
        EXPECT_GT(look.height, 0) << look.fullName();
        if (look.reach == bklooks::Reach::pressHeld) {
            EXPECT_TRUE(look.pressX >= 0 && look.pressX < look.width && look.pressY >= 0 && look.pressY < look.height)
                << look.fullName() << " is pressed outside its bounds";
        }
    }
}

}  // namespace
