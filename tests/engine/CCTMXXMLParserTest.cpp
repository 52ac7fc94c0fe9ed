/*
 * Feeds TMX and TSX text through CCTMXMapInfo::formatWithTMXFile and checks what the parser keeps:
 * map and tileset attributes, decoded layer GIDs, object positions, and where each property lands.
 * Each test writes files into a temporary bundle through the fixture, parses them by bundle name,
 * and inspects the resulting map info together with the captured log. The tests hold damaged input
 * to two outcomes. Damage confined to one layer's data leaves that layer with null tiles and every
 * other part intact. Damage to the XML itself, to the encoding or compression names, or to tileset
 * references refuses the whole file with a log line.
 */
#include "engine/CCTMXXMLParser.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/TMXFixtures.h"
#include "tests/support/TempSandbox.h"

namespace cc_tmxxml_parser_test {

// The fixtures are written with designated initializers, which name only the fields a case changes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using fixtures::TMXCompression;
using fixtures::TMXLayer;
using fixtures::TMXTileset;
using platform::Ref;

// Fixture holding an EngineDefaultsReset, a temporary bundle and a log capture; every load writes
// into that bundle and parses from it.
class TMXMapInfoTest : public ::testing::Test {
protected:
    // Writes the map into the bundle and reads it back by its bundle name.
    Ref<CCTMXMapInfo> load(const std::string& text, const std::string& name = "maps/map.tmx") {
        sandbox_.addBundleFile(name, text);
        // Rewriting the same name lets a loop reuse maps/map.tmx for each case.
        return CCTMXMapInfo::formatWithTMXFile(name);
    }
    // A 4 × 3 map of 32-pixel tiles with one inline tileset around `body`.
    static std::string map(const std::string& body, const std::string& orientation = "orthogonal") {
        return fixtures::tmxMapFile(orientation, 4, 3, 32, 32,
                                    fixtures::tmxTilesetElement(TMXTileset{}) + body);
    }
    std::string bundlePath(const std::string& relative) const { return sandbox_.bundle() + "/" + relative; }

    EngineDefaultsReset defaults_;
    fixtures::TempSandbox sandbox_;
    platform::LogCapture log_;
};

// Copies exactly width × height GIDs out of the layer, so any data beyond the cell count is never
// seen; it returns an empty vector when the layer kept no tiles. Each dimension is converted to
// size_t before the product is taken.
std::vector<uint32_t> tilesOf(const CCTMXLayerInfo& layer) {
    if (!layer.tiles()) return {};
    size_t cells = size_t(layer.layerSize().width) * size_t(layer.layerSize().height);
    return std::vector<uint32_t>(layer.tiles(), layer.tiles() + cells);
}

// Only the exact lowercase names map to iso and hex; staggered and a capitalised Isometric both
// fall back to orthogonal.
TEST_F(TMXMapInfoTest, ReadsTheMapElement) {
    struct Case {
        const char* orientation;
        int code;
    } cases[] = {{"orthogonal", CCTMXOrientationOrtho},
                 {"isometric", CCTMXOrientationIso},
                 {"hexagonal", CCTMXOrientationHex},
                 {"staggered", CCTMXOrientationOrtho},
                 {"Isometric", CCTMXOrientationOrtho}};
    for (const Case& c : cases) {
        auto info = load(fixtures::tmxMapFile(c.orientation, 7, 5, 24, 16, ""));
        ASSERT_TRUE(info) << c.orientation;
        EXPECT_EQ(info->orientation(), c.code) << c.orientation;
        EXPECT_EQ(info->mapSize(), CGSizeMake(7, 5));
        EXPECT_EQ(info->tileSize(), CGSizeMake(24, 16));
        // filename() holds the full bundle path, not the name that was passed to load.
        EXPECT_EQ(info->filename(), bundlePath("maps/map.tmx"));
    }
    // Numbers are read as integers.
    auto info = load("<map width=\"12.7\" height=\" 3\" tilewidth=\"x\"/>");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->mapSize(), CGSizeMake(12, 3));
    EXPECT_EQ(info->tileSize(), CGSizeMake(0, 0));
    EXPECT_TRUE(log_.lines().empty());
}

// One inline tileset plus two external ones whose image paths resolve against different folders.
TEST_F(TMXMapInfoTest, ReadsInlineAndExternalTilesets) {
    TMXTileset inlineSet{.name = "ground",
                         .firstGid = 1,
                         .tileWidth = 32,
                         .tileHeight = 16,
                         .spacing = 2,
                         .margin = 1,
                         .image = "ground.png"};
    TMXTileset external{.name = "trees", .image = "trees.png"};
    sandbox_.addBundleFile("maps/sets/trees.tsx", fixtures::tsxFile(external));
    std::vector<uint8_t> png = fixtures::makeTilesetPNG(external, {{0, 160, 0, 255}, {90, 60, 20, 255}});
    sandbox_.addBundleFile("maps/sets/trees.png", std::string(png.begin(), png.end()));
    // This one's image is not beside its file: it is looked for beside the map.
    sandbox_.addBundleFile("maps/sets/rocks.tsx", fixtures::tsxFile({.name = "rocks", .image = "rocks.png"}));
    auto info = load(fixtures::tmxMapFile("orthogonal", 4, 3, 32, 32,
                                          fixtures::tmxTilesetElement(inlineSet) +
                                              fixtures::tmxTilesetReference("sets/trees.tsx", 5) +
                                              fixtures::tmxTilesetReference("sets/rocks.tsx", 9)));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->tilesets().size(), 3u);
    const CCTMXTilesetInfo& ground = *info->tilesets()[0];
    EXPECT_EQ(ground.name(), "ground");
    EXPECT_EQ(ground.firstGid(), 1u);
    EXPECT_EQ(ground.tileSize(), CGSizeMake(32, 16));
    EXPECT_EQ(ground.spacing(), 2u);
    EXPECT_EQ(ground.margin(), 1u);
    // An inline tileset's image resolves relative to the map's own folder.
    EXPECT_EQ(ground.sourceImage(), bundlePath("maps/ground.png"));

    const CCTMXTilesetInfo& trees = *info->tilesets()[1];
    EXPECT_EQ(trees.name(), "trees");
    EXPECT_EQ(trees.firstGid(), 5u) << "a tileset file carries no firstgid";
    EXPECT_EQ(trees.sourceImage(), bundlePath("maps/sets/trees.png"));
    EXPECT_EQ(info->tilesets()[2]->firstGid(), 9u);
    EXPECT_EQ(info->tilesets()[2]->sourceImage(), bundlePath("maps/rocks.png"));
}

// A firstgid written inside the tsx wins over the 5 given by the map's reference.
TEST_F(TMXMapInfoTest, ATilesetFileKeepsItsOwnFirstGid) {
    sandbox_.addBundleFile("maps/own.tsx",
                           "<tileset firstgid=\"20\" name=\"own\" tilewidth=\"8\" tileheight=\"8\"/>");
    auto info =
        load(fixtures::tmxMapFile("orthogonal", 1, 1, 8, 8, fixtures::tmxTilesetReference("own.tsx", 5)));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->tilesets().size(), 1u);
    EXPECT_EQ(info->tilesets()[0]->firstGid(), 20u);
}

// Three layers cover explicit attributes, odd values, and no attributes at all, the last showing
// the defaults.
TEST_F(TMXMapInfoTest, ReadsLayerAttributes) {
    TMXLayer hidden{.name = "hidden", .attributes = " visible=\"0\" opacity=\"0.5\" x=\"3\" y=\"-2\""};
    TMXLayer shown{.name = "shown", .attributes = " visible=\"false\" opacity=\"1.7\""};
    TMXLayer plain{.name = "plain"};
    auto info = load(map(fixtures::tmxLayerElement(hidden) + fixtures::tmxLayerElement(shown) +
                         fixtures::tmxLayerElement(plain)));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->layers().size(), 3u);
    const CCTMXLayerInfo& first = *info->layers()[0];
    EXPECT_EQ(first.name(), "hidden");
    EXPECT_EQ(first.layerSize(), CGSizeMake(2, 2));
    EXPECT_FALSE(first.visible());
    // 0.5 × 255 = 127.5, which is kept as 127.
    EXPECT_EQ(first.opacity(), 127);
    EXPECT_EQ(first.offset(), CGPointMake(3, -2));
    // Only the string "0" hides; an opacity past 1 saturates.
    EXPECT_TRUE(info->layers()[1]->visible());
    EXPECT_EQ(info->layers()[1]->opacity(), 255);
    EXPECT_TRUE(info->layers()[2]->visible());
    EXPECT_EQ(info->layers()[2]->opacity(), 255);
    EXPECT_EQ(info->layers()[2]->offset(), CGPointZero);
    // A layer holding GIDs 1 to 4 still reports minGID 100000 and maxGID 0, and it owns its tiles.
    EXPECT_EQ(first.minGID(), 100000u);
    EXPECT_EQ(first.maxGID(), 0u);
    EXPECT_TRUE(first.ownTiles());
}

// Every encoding must decode back to the same six GIDs, which is why the layers are 3 × 2.
TEST_F(TMXMapInfoTest, DecodesLayerDataOfEveryEncoding) {
    // Flag bits in the high byte must survive as they are.
    std::vector<uint32_t> gids = {1, 0, 0x80000003, 0x12345678, 256, 7};
    std::string layers;
    for (auto [name, compression] : {std::pair{"raw", TMXCompression::None},
                                     {"gzip", TMXCompression::Gzip},
                                     {"zlib", TMXCompression::Zlib}})
        layers += fixtures::tmxLayerElement(
            {.name = name, .width = 3, .height = 2, .gids = gids, .compression = compression});
    auto info = load(map(layers));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->layers().size(), 3u);
    for (const auto& layer : info->layers())
        EXPECT_EQ(tilesOf(*layer), gids) << layer->name();
    EXPECT_TRUE(log_.lines().empty());
}

// long carries six GIDs for a 2 × 2 layer and keeps the first four. short carries three, which is
// 12 bytes against the 16 needed, and keeps none. after still decodes.
TEST_F(TMXMapInfoTest, ExtraDataIsIgnoredAndShortDataKeepsNoTiles) {
    auto info = load(map(fixtures::tmxLayerElement({.name = "long", .gids = {1, 2, 3, 4, 5, 6}}) +
                         fixtures::tmxLayerElement({.name = "short", .gids = {1, 2, 3}}) +
                         fixtures::tmxLayerElement({.name = "after"})));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->layers().size(), 3u);
    EXPECT_EQ(tilesOf(*info->layers()[0]), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(info->layers()[1]->tiles(), nullptr);
    EXPECT_TRUE(log_.contains("layer \"short\": 12 bytes of data for 4 tiles"));
    EXPECT_EQ(tilesOf(*info->layers()[2]), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(TMXMapInfoTest, ALayerThatCannotBeDecodedKeepsNoTilesAndSpoilsNoOther) {
    // corrupt overwrites eight encoded characters starting 20 past the first '>' of the data
    // element, inside the encoded text.
    std::string gzip = fixtures::tmxData({1, 2, 3, 4}, TMXCompression::Gzip);
    std::string corrupt = gzip;
    corrupt.replace(corrupt.find(">") + 20, 8, "AAAAAAAA");
    struct Case {
        const char* what;
        std::string data;
        const char* log;
    } cases[] = {
        {"bad base64", "<data encoding=\"base64\">Q===</data>", "the data cannot be decoded"},
        {"cut base64", "<data encoding=\"base64\">AQAAAAIAAAADAAAABAAAA</data>",
         "the data cannot be decoded"},
        {"corrupt gzip", corrupt, "the data cannot be inflated"},
        {"cut gzip", gzip.substr(0, gzip.find(">") + 1 + 7 + 24) + "</data>", "the data cannot be inflated"},
        {"not gzip", "<data encoding=\"base64\" compression=\"gzip\">AQAAAAIAAAADAAAABAAAAA==</data>",
         "the data cannot be inflated"},
        {"empty", "<data encoding=\"base64\"></data>", "0 bytes of data for 4 tiles"},
    };
    // Each bad layer is followed by a good one, showing that failures stay within their layer. The
    // cut gzip case keeps the 7 characters of newline and indent after '>' plus 24 encoded
    // characters.
    for (const Case& c : cases) {
        log_.clear();
        auto info = load(map("<layer name=\"bad\" width=\"2\" height=\"2\">" + c.data + "</layer>" +
                             fixtures::tmxLayerElement({.name = "next"})));
        ASSERT_TRUE(info) << c.what;
        ASSERT_EQ(info->layers().size(), 2u) << c.what;
        EXPECT_EQ(info->layers()[0]->tiles(), nullptr) << c.what;
        EXPECT_TRUE(log_.contains(c.log)) << c.what;
        EXPECT_EQ(tilesOf(*info->layers()[1]), (std::vector<uint32_t>{1, 2, 3, 4})) << c.what;
    }
}

// A width and height of 2147483647 against 16 bytes of data, and a negative size, both keep no
// tiles but still leave the map loaded.
TEST_F(TMXMapInfoTest, HugeLayerSizesKeepNoTiles) {
    auto info = load(map("<layer name=\"huge\" width=\"2147483647\" height=\"2147483647\">" +
                         fixtures::tmxData({1, 2, 3, 4}, TMXCompression::Gzip) + "</layer>" +
                         "<layer name=\"negative\" width=\"-2\" height=\"-2\">" +
                         fixtures::tmxData({1, 2, 3, 4}, TMXCompression::None) + "</layer>"));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->layers().size(), 2u);
    EXPECT_EQ(info->layers()[0]->tiles(), nullptr);
    EXPECT_EQ(info->layers()[1]->tiles(), nullptr);
    EXPECT_TRUE(log_.contains("layer \"huge\": 16 bytes of data for 4611686018427387904 tiles"));
    EXPECT_TRUE(log_.contains("layer \"negative\" has a negative size"));
}

TEST_F(TMXMapInfoTest, PlacesObjectsFromTheBottomLeft) {
    // 10 rows of 32-pixel tiles: an object at the top of the file, 32 high, stands at y = 288.
    std::string body = "<objectgroup name=\"spawns\" x=\"1\" y=\"2\">"
                       "<object name=\"door\" type=\"exit\" x=\"10\" y=\"0\" width=\"16\" height=\"32\"/>"
                       "<object x=\"5.9\" y=\"-64\" height=\"0\"/>"
                       "</objectgroup>"
                       "<objectgroup name=\"plain\"><object name=\"top\" x=\"0\" y=\"0\" height=\"32\"/>"
                       "<object name=\"top\" x=\"1\" y=\"1\"/></objectgroup>";
    auto info = load(fixtures::tmxMapFile("orthogonal", 10, 10, 32, 32, body));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->objectGroups().size(), 2u);
    const CCTMXObjectGroup& spawns = *info->objectGroups()[0];
    EXPECT_EQ(spawns.groupName(), "spawns");
    // The group's x and y count in tiles: 1 and 2 times 32 give (32, 64).
    EXPECT_EQ(spawns.positionOffset(), CGPointMake(32, 64));
    ASSERT_EQ(spawns.objects().size(), 2u);
    const auto& door = spawns.objects()[0];
    EXPECT_EQ(door["name"], platform::Value("door"));
    EXPECT_EQ(door["type"], platform::Value("exit"));
    // 10 + 32 = 42, since the group offset is added to each object's x.
    EXPECT_EQ(door["x"], platform::Value(42));
    // 320 − (0 + 64) − 32: the map height minus the object's y plus the group offset, minus the
    // object's own height.
    EXPECT_EQ(door["y"], platform::Value(320 - 64 - 32));
    // width and height stay as the strings read from the file, unlike x and y.
    EXPECT_EQ(door["width"], platform::Value("16"));
    EXPECT_EQ(door["height"], platform::Value("32"));
    const auto& unnamed = spawns.objects()[1];
    EXPECT_FALSE(unnamed.contains("name"));
    EXPECT_FALSE(unnamed.contains("type"));
    EXPECT_FALSE(unnamed.contains("width"));
    // 5.9 truncates to 5, and adding 32 gives 37; y is 320 − (−64 + 64) − 0 = 320.
    EXPECT_EQ(unnamed["x"], platform::Value(37));
    EXPECT_EQ(unnamed["y"], platform::Value(320));

    const CCTMXObjectGroup& plain = *info->objectGroups()[1];
    // Two objects share the name; objectNamed returns the first of them, and null for a name no
    // object has.
    const platform::Value::Dictionary* top = plain.objectNamed("top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ((*top)["y"], platform::Value(288));
    EXPECT_EQ((*top)["x"], platform::Value(0)) << "the first object of that name";
    EXPECT_EQ(plain.objectNamed("door"), nullptr);
}

// Each property goes to the innermost owner open at the time: the map, a tileset tile, a layer, a
// group or an object.
TEST_F(TMXMapInfoTest, RoutesPropertiesToTheirOwners) {
    std::string tiles = "<tile id=\"2\">" + fixtures::tmxProperties({{"solid", "yes"}}) +
                        "</tile><tile id=\"0\"><properties><property name=\"novalue\"/>"
                        "<property name=\"kind\" value=\"water\"/></properties></tile>";
    // A property without a value removes the name from its owner.
    std::string body =
        "<properties><property name=\"music\" value=\"park\"/><property name=\"gone\" value=\"x\"/>"
        "<property name=\"gone\"/></properties>" +
        fixtures::tmxTilesetElement({.firstGid = 11, .body = tiles}) +
        fixtures::tmxLayerElement({.name = "ground", .body = fixtures::tmxProperties({{"speed", "2"}})}) +
        "<objectgroup name=\"g\">" + fixtures::tmxProperties({{"team", "red"}}) +
        "<object name=\"o\" x=\"0\" y=\"0\">" + fixtures::tmxProperties({{"hp", "3"}}) +
        "</object></objectgroup>";
    auto info = load(fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32, body));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->properties()["music"], platform::Value("park"));
    EXPECT_FALSE(info->properties().contains("gone"));
    ASSERT_EQ(info->layers().size(), 1u);
    EXPECT_EQ(info->layers()[0]->properties()["speed"], platform::Value("2"));
    ASSERT_EQ(info->objectGroups().size(), 1u);
    EXPECT_EQ(info->objectGroups()[0]->propertyNamed("team"), platform::Value("red"));
    EXPECT_TRUE(info->objectGroups()[0]->propertyNamed("hp").isNull());
    EXPECT_EQ(info->objectGroups()[0]->objects()[0]["hp"], platform::Value("3"));
    ASSERT_EQ(info->tileProperties().size(), 2u);
    // Tile ids are offset by the tileset's firstgid of 11, so id 2 becomes GID 13 and id 0 becomes
    // GID 11.
    EXPECT_EQ(info->tileProperties().at(13)["solid"], platform::Value("yes"));
    EXPECT_EQ(info->tileProperties().at(11)["kind"], platform::Value("water"));
    // Inside a tile, the value-less property is also logged.
    EXPECT_FALSE(info->tileProperties().at(11).contains("novalue"));
    EXPECT_TRUE(log_.contains("the tile property \"novalue\" has no value"));
}

// Each element that appears where its owner is not open is logged and dropped, and the property
// after the layer closes belongs to nothing; the layer between them still decodes.
TEST_F(TMXMapInfoTest, ElementsWithoutTheirOwnerAreIgnored) {
    std::string body = "<tile id=\"1\"><properties><property name=\"a\" value=\"1\"/></properties></tile>"
                       "<image source=\"lost.png\"/>"
                       "<object name=\"stray\" x=\"1\" y=\"1\"><properties><property name=\"b\" value=\"2\"/>"
                       "</properties></object>"
                       "<data encoding=\"base64\">AQAAAA==</data>" +
                       fixtures::tmxLayerElement({}) + "<property name=\"after\" value=\"layer\"/>";
    auto info = load(fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32, body));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->tileProperties().empty());
    EXPECT_TRUE(info->tilesets().empty());
    EXPECT_TRUE(info->objectGroups().empty());
    EXPECT_TRUE(info->properties().empty()) << "the stray tile's and object's properties go nowhere";
    ASSERT_EQ(info->layers().size(), 1u);
    EXPECT_EQ(tilesOf(*info->layers()[0]), (std::vector<uint32_t>{1, 2, 3, 4}));
    for (const char* line :
         {"a tile outside any tileset", "an image outside any tileset", "an object outside any object group",
          "tile data outside any layer", "the property \"after\" belongs to no"})
        EXPECT_TRUE(log_.contains(line)) << line;
}

// Tileset geometry is set directly: 32-pixel tiles, margin 1, spacing 2, a 100-pixel image and
// first GID 5. GID 10 is index 5, which is row 2, column 1, giving x = 1 + 34 and y = 1 + 2 × 34 =
// 69. GIDs below 5, including 0, give CGRectZero.
TEST_F(TMXMapInfoTest, CutsTileRectanglesFromTheImage) {
    auto tileset = platform::make<CCTMXTilesetInfo>();
    tileset->setFirstGid(5);
    tileset->setTileSize(CGSizeMake(32, 32));
    tileset->setMargin(1);
    tileset->setSpacing(2);
    tileset->setImageSize(CGSizeMake(100, 100));
    struct Case {
        uint32_t gid;
        CGRect rect;
    } cases[] = {
        {5, CGRectMake(1, 1, 32, 32)},  {6, CGRectMake(35, 1, 32, 32)}, // (100 - 2 + 2) / 34: 2 columns
        {7, CGRectMake(1, 35, 32, 32)}, {10, CGRectMake(35, 69, 32, 32)}, {4, CGRectZero}, {0, CGRectZero},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tileset->rectForGID(c.gid), c.rect) << c.gid;

    tileset->setImageSize(CGSizeMake(20, 20)); // narrower than one tile
    EXPECT_EQ(tileset->rectForGID(5), CGRectZero);
    // With tile size and spacing both zero the column divisor is zero, and the result is
    // CGRectZero.
    tileset->setTileSize(CGSizeZero);
    tileset->setSpacing(0);
    EXPECT_EQ(tileset->rectForGID(6), CGRectZero);
}

// Every case must yield no map info and must log its own line.
TEST_F(TMXMapInfoTest, RejectedFilesLogAndMakeNoMapInfo) {
    // 10000 nested layer elements go far past the depth limit.
    std::string nested = "<map>";
    for (int i = 0; i < 10000; ++i)
        nested += "<layer>";
    std::string layer = fixtures::tmxLayerElement({});
    auto withData = [](const std::string& data) {
        return map("<layer name=\"l\" width=\"2\" height=\"2\">" + data + "</layer>");
    };
    // self.tsx refers to itself and chain.tsx nests a reference to it; both are caught by the same
    // tileset-file check.
    sandbox_.addBundleFile("maps/self.tsx", "<tileset source=\"self.tsx\"/>");
    sandbox_.addBundleFile("maps/chain.tsx", "<tileset name=\"a\"><tileset source=\"self.tsx\"/></tileset>");
    struct Case {
        const char* what;
        std::string text;
        std::string log;
    } cases[] = {
        {"bad XML", map(layer + "</layr>"), "Error parsing file: "},
        {"cut file", map(layer).substr(0, 200), "Error parsing file: "},
        {"empty file", "", "Error parsing file: "},
        // Once a read past the end inside the XML library.
        {"cut UTF-8 character", "<?xml version=\"\xC7\xC7;\xC7\xFF", "is not UTF-8"},
        {"zlib compression", withData("<data encoding=\"base64\" compression=\"zlib\">AAAA</data>"),
         "TMX: unsupported compression method"},
        {"csv", withData("<data encoding=\"csv\">1,2,3,4</data>"),
         "TMX tile map: Only base64 and/or gzip maps are supported"},
        {"plain XML tiles", withData("<data><tile gid=\"1\"/></data>"),
         "TMX tile map: Only base64 and/or gzip maps are supported"},
        {"deep nesting", nested, "Elements nest deeper than 32"},
        {"self-referring tileset", map(fixtures::tmxTilesetReference("self.tsx", 1)),
         "refers to another tileset file"},
        {"chained tileset", map(fixtures::tmxTilesetReference("chain.tsx", 1)),
         "refers to another tileset file"},
        {"missing tileset", map(fixtures::tmxTilesetReference("nowhere.tsx", 1)),
         "Error parsing file: " + bundlePath("maps/nowhere.tsx") + "."},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_FALSE(load(c.text)) << c.what;
        EXPECT_TRUE(log_.contains(c.log)) << c.what;
    }
    log_.clear();
    EXPECT_FALSE(CCTMXMapInfo::formatWithTMXFile("maps/absent.tmx"));
    // For a missing map the log names the path as it was given, whereas a missing tsx is logged
    // with its full bundle path.
    EXPECT_TRUE(log_.contains("Error parsing file: maps/absent.tmx."));
}

// The map element plus kTMXMaxElementDepth − 1 nested g elements reaches the limit exactly and
// must still parse.
TEST_F(TMXMapInfoTest, NestingUpToTheLimitIsRead) {
    std::string body;
    for (int i = 1; i < kTMXMaxElementDepth; ++i)
        body += "<g>";
    for (int i = 1; i < kTMXMaxElementDepth; ++i)
        body += "</g>";
    // Markup inside comments, character data and attribute values is no element.
    std::string deepText;
    for (int i = 0; i < 100; ++i)
        deepText += "<a>";
    body += "<!--" + deepText + "--><![CDATA[" + deepText + "]]><x note=\"" + std::string(50, '<') + "a>\"/>";
    auto info = load("<map width=\"3\">" + body + "</map>");
    ASSERT_TRUE(info);
    // Reading the width back after the deep body confirms that the map element's attributes
    // survived.
    EXPECT_EQ(info->mapSize().width, 3);
}

// The damage a flipped byte or a cut brings at the places the reader acts on (random flips and cuts are the
// fuzz target's work): the file is refused with a log line, or only the damaged layer loses its tiles.
TEST_F(TMXMapInfoTest, AFlippedByteOrACutIsRefusedOrCostsOnlyItsLayer) {
    // This tileset file carries no firstgid, so the reference's 20 applies.
    sandbox_.addBundleFile("maps/sets/trees.tsx", fixtures::tsxFile({.name = "trees"}));
    const std::string original =
        map(fixtures::tmxTilesetReference("sets/trees.tsx", 20) +
            fixtures::tmxLayerElement({.name = "a",
                                       .compression = TMXCompression::None,
                                       .body = fixtures::tmxProperties({{"k", "v"}})}) +
            fixtures::tmxLayerElement({.name = "b", .compression = TMXCompression::Gzip}) +
            fixtures::tmxLayerElement({.name = "c", .compression = TMXCompression::Zlib}) +
            "<objectgroup name=\"g\" x=\"1\"><object name=\"o\" x=\"3\" y=\"4\" width=\"5\" height=\"6\">" +
            fixtures::tmxProperties({{"p", "q"}}) + "</object></objectgroup>");
    // Where `mark` starts (the first time after `from`), plus `offset`.
    auto at = [&](const std::string& mark, size_t offset, size_t from = 0) {
        const size_t found = original.find(mark, from);
        EXPECT_NE(found, std::string::npos) << mark;
        // The result is clamped to the last index, so a flip never writes past the end of the
        // text.
        return std::min(found + offset, original.size() - 1);
    };
    auto flip = [&](size_t where, char byte) {
        std::string text = original;
        text[where] = byte;
        return text;
    };
    auto cut = [&](size_t where) { return original.substr(0, where); };
    // Inside a layer's base64 text, which starts on the line after "<data ...>".
    auto data = [&](const std::string& layer, size_t offset) {
        // Finds the first newline followed by six spaces after the layer's tag, then skips those 7
        // characters to reach the base64 text.
        return at("\n      ", 7 + offset, at("<layer name=\"" + layer + "\"", 0));
    };
    // In the width case, offset 7 of width="2" is the digit, so the layer becomes 9 × 2 = 18 tiles
    // against data made for 4.
    struct Case {
        const char* what;
        std::string text;
        const char* damaged; // the layer left without tiles; null when the file is refused
        const char* log;
    } cases[] = {
        {"a character that is no base64", flip(data("a", 3), '!'), "a", "the data cannot be decoded"},
        {"a lost base64 character", original.substr(0, data("a", 5)) + original.substr(data("a", 6)), "a",
         "the data cannot be decoded"},
        {"a flipped gzip header", flip(data("b", 1), '5'), "b", "the data cannot be inflated"},
        {"flipped gzip data", flip(data("b", 20), 'Z'), "b", "the data cannot be inflated"},
        {"flipped zlib data", flip(data("c", 10), 'Q'), "c", "the data cannot be inflated"},
        {"a layer wider than its data", flip(at("width=\"2\"", 7), '9'), "a", "bytes of data for 18 tiles"},
        {"a flipped encoding name", flip(at("base64", 5), '5'), nullptr, "Only base64 and/or gzip"},
        {"a flipped compression name", flip(at("\"gzip\"", 3), 'j'), nullptr, "unsupported compression"},
        {"a zero byte", flip(at("<layer name=\"b\"", 3), '\0'), nullptr, "Error parsing file: "},
        {"a byte that is no UTF-8", flip(at("name=\"o\"", 6), '\xC7'), nullptr, "is not UTF-8"},
        {"a broken closing tag", flip(at("</layer>", 5), 'z'), nullptr, "Error parsing file: "},
        {"a cut in the gzip data", cut(data("b", 12)), nullptr, "Error parsing file: "},
        {"a cut after a start tag", cut(at("\n", 1, at("<layer name=\"c\"", 0))), nullptr,
         "Error parsing file: "},
        {"a cut in an object's properties", cut(at("<property name=\"p\"", 10)), nullptr,
         "Error parsing file: "},
        {"a cut in the tileset reference", cut(at("sets/trees", 4)), nullptr, "Error parsing file: "},
    };
    for (const Case& c : cases) {
        // Each case must differ from the original, so a mark that placed no change cannot pass
        // silently.
        ASSERT_NE(c.text, original) << c.what;
        log_.clear();
        auto info = load(c.text);
        EXPECT_TRUE(log_.contains(c.log)) << c.what;
        // Refused files yield null; otherwise exactly the damaged layer loses its tiles.
        if (!c.damaged) {
            EXPECT_FALSE(info) << c.what;
            continue;
        }
        ASSERT_TRUE(info) << c.what;
        ASSERT_EQ(info->layers().size(), 3u) << c.what;
        for (const auto& layer : info->layers())
            if (layer->name() == c.damaged)
                EXPECT_EQ(layer->tiles(), nullptr) << c.what;
            else
                EXPECT_EQ(tilesOf(*layer), (std::vector<uint32_t>{1, 2, 3, 4}))
                    << c.what << ": " << layer->name();
        // The object group after the layers keeps its object's property in every case that is not
        // refused.
        ASSERT_EQ(info->objectGroups().size(), 1u) << c.what;
        EXPECT_EQ(info->objectGroups()[0]->objects()[0]["p"], platform::Value("q")) << c.what;
    }
}

} // namespace cc_tmxxml_parser_test

#pragma GCC diagnostic pop
