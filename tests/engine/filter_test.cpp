// SPDX-License-Identifier: MIT
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "search/FilterCatalogue.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

// Checks that the base filter hands out its locations with path and status and accepts even a
// blank record, and that a clone has its own copy of the locations but no thread flags, so
// changing the clone's path leaves the original as it was.
TEST(NodeSearchFilterBase, HandsOverItsLocationsAndTakesEveryFile) {
    NodeSearchFilter filter;
    filter.location_list()[0].set_path("/a");
    filter.location_list()[1].set_path("/b");
    filter.location_list()[1].set_status(1);
    ThreadFlags flags;
    filter.set_flags(&flags);

    LocationList roots;
    EXPECT_EQ(filter.get_locations(roots), 2u);
    EXPECT_STREQ(roots[0].path(), "/a");
    EXPECT_EQ(roots[1].status(), 1);
    NodeResult any;
    EXPECT_EQ(filter.qualify(any), 1);

    std::unique_ptr<NodeSearchFilter> copy(filter.clone());
    EXPECT_EQ(copy->flags(), nullptr);
    EXPECT_EQ(copy->locations().count(), 2u);
    copy->location_list()[0].set_path("/changed");
    EXPECT_STREQ(filter.locations()[0].path(), "/a");
}
