/*
 * Checks GridsEngine's static tables: drum_map, the 5 x 5 layout of node indexes, and
 * drum_patterns, a flat byte array of levels. Each node takes levelsPerNode entries, stored voice
 * by voice with numSteps levels per voice. The levels are compared with a fixture text file and
 * pinned by an FNV-1a hash, and the map is checked to hold each node exactly once.
 */
#include "core/modules/sequencers/GridsEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using core::modules::sequencers::GridsEngine;

namespace
{
std::vector<int> levelsOf(int node, int voice)
{
    // A node's block starts at node * levelsPerNode, and a voice's levels start numSteps entries
    // further for each voice before it.
    const auto first = GridsEngine::drum_patterns.begin() + node * GridsEngine::levelsPerNode +
                       voice * GridsEngine::numSteps;
    return {first, first + GridsEngine::numSteps};
}

// Levels of the node table file: '#' lines are its header, then one node a line.
std::vector<std::vector<int>> readNodeFile(const std::string& path)
{
    // If the file cannot be opened the result is empty, and the size assertion in the caller
    // fails.
    std::ifstream in(path);
    std::vector<std::vector<int>> nodes;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<int> levels;
        int level = 0;
        // Reading stops at the first field that does not parse as an int; the caller's length
        // check catches a short line.
        while (fields >> level)
            levels.push_back(level);
        nodes.push_back(levels);
    }
    return nodes;
}

std::uint32_t fnv1a(const std::uint8_t* data, std::size_t size)
{
    // 32-bit FNV-1a: start from the offset basis, then for each byte XOR it in and multiply by the
    // FNV prime, wrapping modulo 2^32.
    std::uint32_t hash = 0x811C9DC5u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x01000193u;
    return hash;
}
} // namespace

TEST(GridsNodeMap, DrumMapIsTheFixedLayout)
{
    const int expected[5][5] = {
        {10, 8, 0, 9, 11}, {15, 7, 13, 12, 6}, {18, 14, 4, 5, 3}, {23, 16, 21, 1, 2}, {24, 19, 17, 20, 22},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(GridsEngine::drum_map[r][c], expected[r][c]) << "row " << r << " column " << c;
}

TEST(GridsNodeMap, NodeZeroAndNodeOneKickHoldTheirDocumentedLevels)
{
    // In node 0's kick, every odd step is 0.
    EXPECT_EQ(levelsOf(0, 0), (std::vector<int>{255, 0, 0,  0, 0,   0, 145, 0, 0,   0, 0, 0, 218, 0, 0, 0,
                                                72,  0, 36, 0, 182, 0, 0,   0, 109, 0, 0, 0, 72,  0, 0, 0}));
    EXPECT_EQ(levelsOf(0, 1), (std::vector<int>{36, 0, 109, 0, 0, 0, 8,  0, 255, 0, 0, 0, 0,   0, 72, 0,
                                                0,  0, 182, 0, 0, 0, 36, 0, 218, 0, 0, 0, 145, 0, 0,  0}));
    EXPECT_EQ(levelsOf(0, 2),
              (std::vector<int>{170, 0, 113, 0, 255, 0, 56, 0, 170, 0, 141, 0, 198, 0, 56, 0,
                                170, 0, 113, 0, 226, 0, 28, 0, 170, 0, 113, 0, 198, 0, 85, 0}));
    EXPECT_EQ(levelsOf(1, 0),
              (std::vector<int>{229, 0, 25, 0, 102, 0, 25, 0, 204, 0, 25, 0, 76,  0, 8,   0,
                                255, 0, 8,  0, 51,  0, 25, 0, 178, 0, 25, 0, 153, 0, 127, 0}));
}

TEST(GridsNodeMap, EmbeddedLevelsEqualTheNodeFile)
{
    // MIVO_TEST_FIXTURES_DIR comes from the build, and adjacent string literals join it to the
    // file name.
    const auto nodes = readNodeFile(MIVO_TEST_FIXTURES_DIR "/topographic-node-levels.txt");
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(GridsEngine::numNodes));
    for (int n = 0; n < GridsEngine::numNodes; ++n)
    {
        ASSERT_EQ(nodes[n].size(), static_cast<std::size_t>(GridsEngine::levelsPerNode)) << "node " << n;
        for (int voice = 0; voice < GridsEngine::numVoices; ++voice)
        {
            // Each node line holds the voices in order, numSteps levels each, the same layout as
            // drum_patterns.
            const std::vector<int> fromFile(nodes[n].begin() + voice * GridsEngine::numSteps,
                                            nodes[n].begin() + (voice + 1) * GridsEngine::numSteps);
            EXPECT_EQ(levelsOf(n, voice), fromFile) << "node " << n << " voice " << voice;
        }
    }

    // Pins the whole table, so an edit of both the file and the source is still noticed.
    EXPECT_EQ(fnv1a(GridsEngine::drum_patterns.data(), GridsEngine::drum_patterns.size()), 0x649CC492u);
}

TEST(GridsNodeMap, EveryNodeSitsOnExactlyOneCell)
{
    std::array<int, GridsEngine::numNodes> seen{};
    for (const auto& row : GridsEngine::drum_map)
        for (const auto node : row)
        {
            // The assertion keeps an out-of-range node from indexing past `seen`.
            ASSERT_LT(node, GridsEngine::numNodes);
            ++seen[node];
        }
    // The map has 25 cells, each counted once, so all counts being 1 also requires numNodes to be
    // 25.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }));
}
