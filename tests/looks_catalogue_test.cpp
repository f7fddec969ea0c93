// The catalogue of looks against the DLL's records, read through the host: every class the DLL
// registers has looks, every class the catalogue names is registered, and every property a look
// sets is one its class declares. The gallery, the benchmarks, the instruction guard and the GDI
// accounting take their looks from the catalogue, so a class it lacks would go unseen by all.
#include <set>

#include "host/testing/host_testing.h"
#include "looks/catalogue.h"

namespace {

using bkhost::testing::HostTest;

class LooksCatalogue : public HostTest {};

TEST_F(LooksCatalogue, AgreesWithTheRegisteredClasses) {
    ASSERT_FALSE(host->registeredClassNames().empty());
    std::string found;
    for (const std::string& line : bklooks::mismatchesWithRecords(*host)) found += "\n  " + line;
    EXPECT_EQ(found, "");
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
