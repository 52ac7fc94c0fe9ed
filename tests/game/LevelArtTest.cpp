// The level pictures against the level geometry, on generated pixels: every obstacle triangle's centroid
// shows an obstacle colour, every toilet and every spawn's way in shows walkable ground; persons, toilet
// icons and the drawn path read against the ground. The test also writes preview PNGs of each level (with
// toilets and a person of each kind), of the main menu and of the how-to page at 480 × 320 and 960 × 640
// under the build folder's "previews".
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCSprite.h"
#include "engine/CCScene.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/GameHUD.h"
#include "game/LevelGeometry.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Image.h"
#include "tests/game/GeneratedBundle.h"
#include "tools/assetgen/images/Palette.h"
#include "tools/assetgen/Toilets.h"

namespace level_art_test {

using assetgen::Colour;
using game::LevelGeometry;
using game::LevelPoint;

// A decoded image as tightly packed RGBA8 rows from the top, 4 bytes per pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Colour at(int x, int y) const { // (0, 0) top left
        // Row-major index: at width 480, pixel (2, 1) starts at byte (1 × 480 + 2) × 4 = 1928;
        // each channel is scaled to 0..1.
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
    }
    // A GL pixel (bottom-left origin).
    Colour atGL(double x, double y) const { return at(int(x), height - 1 - int(y)); }
};

Picture load(const std::string& file) {
    Picture p;
    auto image = platform::Image::imageWithContentsOfFile(test::generatedBundle() + "/" + file);
    // An unreadable file leaves width and height at 0.
    if (!image) return p;
    p.width = image->width();
    p.height = image->height();
    p.rgba = image->pixels(platform::ImagePixelFormat::RGBA8);
    return p;
}

std::string scaled(const std::string& name, int scale) {
    if (scale == 1) return name;
    return name.substr(0, name.rfind('.')) + "@2x" + name.substr(name.rfind('.'));
}

double distance(Colour a, Colour b) {
    // Straight-line distance in RGB with alpha ignored, so it runs from 0 to about 1.73.
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

// True when the colour is nearer to one of the level's obstacle colours than to any of its ground colours.
bool looksLikeObstacle(Colour c, const assetgen::LevelStyle& style) {
    // Both start far above any real distance, so a style without obstacle colours never reads as
    // obstacle, and a tie counts as ground.
    double ground = 1e9, obstacle = 1e9;
    for (Colour g : style.groundColours)
        ground = std::min(ground, distance(c, g));
    for (Colour o : style.obstacleColours)
        obstacle = std::min(obstacle, distance(c, o));
    return obstacle < ground;
}

// Ear clipping of a counter-clockwise polygon into triangles (enough for the simple polygons of a level).
std::vector<std::array<LevelPoint, 3>> triangles(std::vector<LevelPoint> p) {
    std::vector<std::array<LevelPoint, 3>> out;
    auto cross = [](LevelPoint o, LevelPoint a, LevelPoint b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The guard caps the passes at 100, so a polygon in which no ear is found cannot loop forever;
    // a clockwise polygon of more than three vertices finds none and gives no triangles.
    int guard = 100;
    while (p.size() > 3 && guard-- > 0) {
        for (size_t i = 0; i < p.size(); ++i) {
            LevelPoint a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            // a and c lie on the triangle's own edges and give a zero cross product, so only b
            // needs excluding, by address.
            for (const LevelPoint& q : p)
                if (&q != &p[i] && cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) > 0)
                    empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            // The scan restarts after each cut, since removing b shifts every later index.
            p.erase(p.begin() + long(i));
            break;
        }
    }
    // What is left after the cuts, or a polygon given as three vertices, becomes the last
    // triangle.
    if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
    return out;
}

// Where the way from a spawn location to the window centre enters the window (pixels), moved 3 pixels in.
LevelPoint entry(const game::SpawnPoint& spawn, float s) {
    const float w = 480 * s, h = 320 * s;
    LevelPoint p = LevelGeometry::spawnLocation(spawn, w, h, s);
    const double dx = w / 2 - p.x, dy = h / 2 - p.y, len = std::hypot(dx, dy);
    double t = 0;
    if (p.x < 0) t = std::max(t, -p.x / dx);
    if (p.x > w) t = std::max(t, (w - p.x) / dx);
    if (p.y < 0) t = std::max(t, -p.y / dy);
    if (p.y > h) t = std::max(t, (h - p.y) / dy);
    return {float(p.x + t * dx + 3 * dx / len), float(p.y + t * dy + 3 * dy / len)};
}

// The most frequent opaque colour of a frame of a sheet: a figure's body, a toilet's kind colour.
Colour dominant(const Picture& sheet, platform::Rect r,
                std::function<bool(int, int, Colour)> keep = nullptr) {
    // Only fully opaque pixels count, keyed by packed 24-bit RGB; keep gets coordinates relative
    // to the frame's top-left corner.
    std::map<uint32_t, int> counts;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
            const uint8_t* p = &sheet.rgba[(size_t(y) * sheet.width + x) * 4];
            if (p[3] != 255) continue;
            if (keep && !keep(x - int(r.origin.x), y - int(r.origin.y), sheet.at(x, y))) continue;
            ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
        }
    uint32_t best = 0;
    int most = 0;
    // Strict > keeps the first of tied counts in the map's ascending key order, so the lowest RGB
    // value wins a tie; with nothing counted, best stays 0.
    for (auto [rgb, n] : counts)
        if (n > most) most = n, best = rgb;
    return Colour::hex(best);
}

platform::Rect frameRect(const std::string& list, const std::string& frame) {
    // The property list is read again on every call; the frame string is parsed as a rectangle in
    // sheet pixels, used with top-left coordinates.
    platform::Value v = platform::readPropertyListFile(test::generatedBundle() + "/" + list);
    return platform::rectFromString(v["frames"][frame]["frame"].asString());
}

// The parameter is the content scale, 1 or 2.
class LevelArtTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelArtTest, ObstaclesShowWhereThePhysicsHasThemAndToiletsAndWaysInAreWalkable) {
    const int scale = GetParam();
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const assetgen::LevelStyle style = assetgen::levelStyle(level);
        // Each level's background must be exactly 480 × 320 points at the scale.
        Picture picture = load(scaled(LevelGeometry::backgroundImage(level), scale));
        ASSERT_EQ(picture.width, 480 * scale);
        ASSERT_EQ(picture.height, 320 * scale);
        int obstacleTriangles = 0;
        for (const auto& polygon : LevelGeometry::obstaclePolygonsInPixels(level, float(scale))) {
            // A triangle's centroid lies inside it, so each centroid is a point the physics counts
            // as obstacle.
            for (const auto& t : triangles({polygon.vertices, polygon.vertices + polygon.count})) {
                const double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
                if (cx < 0 || cy < 0 || cx >= picture.width || cy >= picture.height) continue; // off screen
                ++obstacleTriangles;
                // The polygons use GL coordinates, hence atGL.
                EXPECT_TRUE(looksLikeObstacle(picture.atGL(cx, cy), style))
                    << "triangle centroid " << cx << ", " << cy;
            }
        }
        // At least one centroid must have been checked, so a level whose polygons all lie off
        // screen fails instead of passing empty.
        EXPECT_GT(obstacleTriangles, 0);
        std::vector<Colour> walkable;
        for (const auto& toilet : LevelGeometry::toilets(level)) {
            // Toilet positions are in points and are scaled to pixels; entry() already returns
            // pixels.
            Colour c = picture.atGL(toilet.position.x * scale, toilet.position.y * scale);
            EXPECT_FALSE(looksLikeObstacle(c, style)) << "toilet " << toilet.number;
            walkable.push_back(c);
        }
        for (const auto& spawn : LevelGeometry::spawnPoints(level)) {
            LevelPoint e = entry(spawn, float(scale));
            Colour c = picture.atGL(e.x, e.y);
            EXPECT_FALSE(looksLikeObstacle(c, style)) << "way in at " << e.x << ", " << e.y;
            walkable.push_back(c);
        }
        // The drawn path (alpha 0.5 over whatever is walkable) stays visible.
        for (Colour under : walkable) {
            // The line's colour blended over each walkable colour at the line's alpha must keep a
            // contrast ratio of at least 1.5 against that colour.
            Colour line = under.mix(assetgen::kPathLine.withAlpha(1), assetgen::kPathLine.a);
            EXPECT_GE(assetgen::contrastRatio(line, under), 1.5);
        }
    }
}

// A finished (grey) person waits by the door for a path out: an arrow ahead of it, in the way it faces
// (up in the frame), says so. A person on the way in has none.
TEST_P(LevelArtTest, AFinishedPersonShowsAnArrowAheadAndAWalkingOneDoesNot) {
    const int scale = GetParam();
    const std::string sprites = scale == 1 ? "sprites.plist" : "sprites@2x.plist";
    Picture sheet = load(scaled("sprites.png", scale));
    for (const char* stem : {"2020_guy", "2020_girl", "2020_wc"})
        for (bool grey : {false, true}) {
            const std::string frame = std::string(stem) + "3" + (grey ? "_gray.png" : ".png");
            const platform::Rect r = frameRect(sprites, frame);
            int count = 0;
            double sumX = 0;
            // Only the top quarter of frame 3 is scanned, for strongly green opaque pixels, which
            // are taken as the arrow's.
            for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height / 4); ++y)
                for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
                    Colour c = sheet.at(x, y);
                    if (c.a > 0.8 && c.g > 0.75 && c.r < 0.6 && c.b < 0.6) {
                        ++count;
                        // The 0.5 measures from pixel centres, so a symmetric arrow averages
                        // exactly half the frame width.
                        sumX += x + 0.5 - r.origin.x;
                    }
                }
            if (!grey) {
                EXPECT_EQ(count, 0) << frame;
                continue;
            }
            // The minimum grows with area, 12 pixels at scale 1 and 48 at scale 2; the mean x must
            // lie within 1.5 pixels per unit of scale of the frame's centre.
            ASSERT_GE(count, 12 * scale * scale) << frame;
            EXPECT_NEAR(sumX / count, r.size.width / 2, 1.5 * scale) << frame;
        }
}

TEST_P(LevelArtTest, PersonsAndToiletIconsStandOutFromEveryGroundAndToiletKindsDifferInHue) {
    const int scale = GetParam();
    const std::string sprites = scale == 1 ? "sprites.plist" : "sprites@2x.plist";
    Picture sheet = load(scaled("sprites.png", scale));
    std::vector<std::pair<std::string, Colour>> bodies;
    // Frame 0 of each kind, normal and grey, gives a body colour from its most frequent opaque
    // pixel.
    for (const char* frame : {"2020_guy0.png", "2020_girl0.png", "2020_wc0.png", "2020_guy0_gray.png",
                              "2020_girl0_gray.png", "2020_wc0_gray.png"})
        bodies.push_back({frame, dominant(sheet, frameRect(sprites, frame))});

    std::map<int, Colour> icons;
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        const std::string list = scaled(LevelGeometry::toiletFrameList(level), scale);
        // The toilet sheet is the image that the list's metadata names under textureFileName.
        Picture toilets = load(platform::Value(platform::readPropertyListFile(
            test::generatedBundle() + "/" + list))["metadata"]["textureFileName"]
                                   .asString());
        auto targets = LevelGeometry::toilets(level);
        auto frames = LevelGeometry::toiletSprites(level);
        for (size_t i = 0; i < frames.size(); ++i) {
            // The icon: what is not the cream plate inside the plate's circle.
            const double cx = assetgen::kToiletIconCentre.x * scale,
                         cy = assetgen::kToiletIconCentre.y * scale,
                         r = (assetgen::kToiletIconPlateRadius - 1) * scale;
            // keep works in frame coordinates at pixel centres: within one pixel less than the
            // plate radius of the icon centre, and more than 0.1 away from cream.
            Colour icon = dominant(toilets, frameRect(list, frames[i].frame), [&](int x, int y, Colour c) {
                return std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r && distance(c, assetgen::kCream) > 0.1;
            });
            // Toilets and their frames are matched by index; a type seen on several levels keeps
            // the colour from the last one.
            icons[targets[i].type] = icon;
        }
    }
    ASSERT_EQ(icons.size(), 4u) << "types 3, 4, 5 and 6 all appear";

    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        const Colour ground = assetgen::levelStyle(level).ground;
        for (const auto& [frame, body] : bodies)
            EXPECT_GE(assetgen::contrastRatio(body, ground), 3.0) << frame << " on level " << level;
        for (const auto& [type, icon] : icons)
            EXPECT_GE(assetgen::contrastRatio(icon, ground), 3.0)
                << "toilet type " << type << " on level " << level;
    }
    for (auto a = icons.begin(); a != icons.end(); ++a)
        for (auto b = std::next(a); b != icons.end(); ++b) {
            // Hue distance wraps around the circle: hues 350 and 10 give d = 340, so the distance
            // is 20, which is under the 30-degree minimum.
            double d = std::fabs(assetgen::hue(a->second) - assetgen::hue(b->second));
            EXPECT_GE(std::min(d, 360 - d), 30) << "toilet types " << a->first << " and " << b->first;
        }
}

// Every art test runs at both content scales.
INSTANTIATE_TEST_SUITE_P(Scales, LevelArtTest, ::testing::Values(1, 2));

// The previews: the engine draws each level as a run would show it, and the main menu.
class LevelPreviewTest : public test::GeneratedBundleFixture {
protected:
    void TearDown() override {
        GameHUD::resetStatistics(); // the score display's figures
        GeneratedBundleFixture::TearDown();
    }
    std::string write(const std::string& name) {
        // The current frame is encoded as PNG under the build folder's previews; a failed write is
        // recorded with its path but does not stop the test.
        platform::PixelBuffer frame = pixels();
        auto image = platform::Image::imageWithPixels(frame.rgba, frame.width, frame.height,
                                                      platform::ImagePixelFormat::RGBA8);
        const std::string folder = std::string(PARKDASH_BUILD_DIR) + "/previews";
        platform::createDirectory(folder);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(image && platform::writeFileAtomically(path, image->pngRepresentation())) << path;
        return path;
    }
    static platform::Ref<CCSprite> frame(const std::string& name, float x, float y, float s,
                                         float rotation = 0) {
        auto sprite = CCSprite::spriteWithSpriteFrameName(name);
        EXPECT_TRUE(sprite) << name;
        if (!sprite) return CCSprite::node();
        sprite->setPosition(CGPointMake(x * s, y * s));
        sprite->setRotation(rotation);
        return sprite;
    }
};

TEST_F(LevelPreviewTest, EachLevelWithItsToiletsAndAPersonOfEachKindAndTheMainMenu) {
    for (float s : {1.0f, 2.0f}) {
        for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
            // A new director per level empties the caches, so frame lists loaded for one level do
            // not carry into the next.
            useScale(s);
            auto* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
            cache->addSpriteFramesWithFile("sprites.plist");
            cache->addSpriteFramesWithFile(LevelGeometry::toiletFrameList(level));
            cache->addSpriteFramesWithFile("dial.plist");
            cache->addSpriteFramesWithFile("glow.plist");
            auto scene = CCScene::node();
            auto background = CCSprite::spriteWithFile(LevelGeometry::backgroundImage(level));
            ASSERT_TRUE(background);
            background->setAnchorPoint(CGPointMake(0, 0));
            scene->addChild(background.get(), 0, -1);
            // Level 4 adds its bridge at z 3 and its ducks at z 2; type 7 uses the small duck
            // frame, and each duck is turned 30 times its x in degrees.
            if (level == 4) {
                scene->addChild(frame("2041_bridge.png", 240, 150, s).get(), 3, -1);
                for (const auto& duck : LevelGeometry::ducks())
                    scene->addChild(frame(duck.type == 7 ? "duckysm.png" : "2035_ducky.png", duck.position.x,
                                          duck.position.y, s, float(30 * duck.position.x))
                                        .get(),
                                    2, -1);
            }
            // Persons walking in from the ways in, one of each kind, a grey one leaving, one in panic.
            scene->addChild(frame("2020_glow6.png", 200, 175, s).get(), 8, -1);
            // Persons at z 8 sit above the background and the bridge; toilets and dials at z 9 sit
            // above the persons.
            scene->addChild(frame("2020_guy5.png", 200, 175, s, 60).get(), 8, -1);
            scene->addChild(frame("2020_girl3.png", 280, 150, s, -100).get(), 8, -1);
            scene->addChild(frame("2020_wc2.png", 240, 120, s, 180).get(), 8, -1);
            scene->addChild(frame("2020_girl2_gray.png", 235, 200, s, 20).get(), 8, -1);
            for (const auto& toilet : LevelGeometry::toiletSprites(level)) {
                scene->addChild(frame(toilet.frame, toilet.position.x, toilet.position.y, s).get(), 9, -1);
                scene->addChild(frame(game::kDialFrame, toilet.dialPosition.x, toilet.dialPosition.y, s,
                                      game::kDialRotation)
                                    .get(),
                                9, -1);
            }
            // The play screen's controls and score display.
            cache->addSpriteFramesWithFile("buttons.plist");
            GameHUD::resetStatistics();
            // Two runs are scored, 30 loads then 12, with the score reset between them, so the
            // display has figures to show.
            for (int loads : {30, 12}) {
                GameHUD::resetScore();
                for (int i = 0; i < loads; ++i)
                    GameHUD::increaseScore();
            }
            auto hud = GameHUD::hud();
            ASSERT_TRUE(hud);
            hud->updateScoreLabel();
            scene->addChild(hud.get(), 10, -1);
            scene->addChild(frame("2032_UI_pausebtn.png", 480 - 21, 320 - 15, s).get(), 50, -1);
            // The comparison gives 1 on level 1, where the fast-forward button sits at the bottom
            // left (y 6 and 14); on other levels it sits at the top (y 311 and 305).
            const float low = level == 1;
            scene->addChild(frame("2032_ffbtn_bkgrd.png", 19, low ? 6 : 311, s).get(), 50, -1);
            scene->addChild(frame("2032_UI_ffbtn.png", 18, low ? 14 : 305, s).get(), 50, -1);
            director->runWithScene(scene.get());
            refreshes(2);
            write("level" + std::to_string(level) + "@" + std::to_string(int(s)) + "x.png");
            // The toilet drawn over the ground at its place: the foreground is on screen.
            const auto& first = LevelGeometry::toiletSprites(level)[0];
            platform::PixelBuffer frame = pixels();
            // Samples 14 points right of and 4 below the first toilet's position, scaled and
            // flipped to a top-left row; that colour must lie within 0.35 of its toilet type's
            // colour.
            auto p = frame.at(int((first.position.x + 14) * s),
                              frame.height - 1 - int((first.position.y - 4) * s));
            EXPECT_TRUE(distance(Colour{p.r / 255.0, p.g / 255.0, p.b / 255.0},
                                 assetgen::toiletColour(LevelGeometry::toilets(level)[0].type)) < 0.35)
                << "level " << level;
        }
        useScale(s);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("buttonsMainMenu.plist");
        auto scene = CCScene::node();
        auto background = CCSprite::spriteWithFile("2030_bkgrd.png");
        ASSERT_TRUE(background);
        background->setPosition(CGPointMake(240 * s, 160 * s));
        scene->addChild(background.get(), 0, -1);
        scene->addChild(frame("2030_TP.png", 240, 65, s).get(), 1, -1);
        const char* buttons[] = {"2030_playbtn.png", "2030_highscorebtn_down.png", "2030_howtobtn.png",
                                 "2030_optionsbtn.png", "2030_orvobtn.png"};
        // The five menu buttons are 61 points apart around the centre: x 118, 179, 240, 301 and
        // 362.
        for (int i = 0; i < 5; ++i)
            scene->addChild(frame(buttons[i], 240 - 122 + i * 61, 65, s).get(), 2, -1);
        director->runWithScene(scene.get());
        refreshes(2);
        write("mainmenu@" + std::to_string(int(s)) + "x.png");

        // The how-to page with its back button.
        useScale(s);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("buttons.plist");
        auto howTo = CCScene::node();
        auto instructions = CCSprite::spriteWithFile("2028_instructions.png");
        ASSERT_TRUE(instructions);
        instructions->setAnchorPoint(CGPointMake(0, 0));
        howTo->addChild(instructions.get(), 0, -1);
        howTo->addChild(frame("2025_backbtn.png", 480 - 45, 320 - 39, s).get(), 1, -1);
        director->runWithScene(howTo.get());
        refreshes(2);
        write("howto@" + std::to_string(int(s)) + "x.png");

        // The level screen with its statistics, and the game-over overlay with its texts, over level 2.
        useScale(s);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("buttons.plist");
        // A label in the level-screen font placed in points; a string the font cannot make records
        // a failure and gives an empty node.
        auto label = [s](const std::string& text, float x, float y, CGPoint anchor, float scale = 1) {
            auto l = CCBitmapFontAtlas::bitmapFontAtlasWithString(text, "levelscreen.fnt");
            EXPECT_TRUE(l) << text;
            if (!l) return platform::Ref<CCNode>(CCNode::node());
            l->setAnchorPoint(anchor);
            l->setPosition(CGPointMake(x * s, y * s));
            l->setScale(scale);
            return platform::Ref<CCNode>(l.get());
        };
        auto screen = CCScene::node();
        auto picture = CCSprite::spriteWithFile("2038_levelscreen_2.png");
        ASSERT_TRUE(picture);
        picture->setPosition(CGPointMake(240 * s, 160 * s));
        screen->addChild(picture.get(), 0, -1);
        const char* rows[] = {"Best Run: 12", "Runs Played: 3", "Average Loads: 7", "Loads Completed: 21"};
        const float ys[] = {83, 66, 47, 30};
        // Each row is anchored at its bottom left at x 26, 1 point above its listed y.
        for (int i = 0; i < 4; ++i)
            screen->addChild(label(rows[i], 26, ys[i] + 1, CGPointMake(0, 0)).get(), 1, -1);
        screen->addChild(frame("2025_startbtn.png", 480 - 74, 50, s).get(), 1, -1);
        screen->addChild(frame("2025_backbtn_down.png", 480 - 45, 320 - 35, s).get(), 1, -1);
        director->runWithScene(screen.get());
        refreshes(2);
        write("levelscreen@" + std::to_string(int(s)) + "x.png");

        useScale(s);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("buttons.plist");
        auto over = CCScene::node();
        auto level = CCSprite::spriteWithFile(LevelGeometry::backgroundImage(2));
        auto card = CCSprite::spriteWithFile("2029_winlosescreen.png");
        ASSERT_TRUE(level && card);
        // Level 2's picture and the card both sit at z 0 from the bottom-left corner, with the
        // card added second.
        for (CCSprite* sprite : {level.get(), card.get()}) {
            sprite->setAnchorPoint(CGPointMake(0, 0));
            over->addChild(sprite, 0, -1);
        }
        const std::pair<const char*, CGPoint> buttons2[] = {{"2027_menubtn.png", {359, 208}},
                                                            {"2029_playagainbtn.png", {321, 99}},
                                                            {"2029_tweetbtn.png", {153, 111}},
                                                            {"2029_facebookbtn_down.png", {147, 75}},
                                                            {"2029_highscorebtn.png", {119, 240}}};
        for (const auto& [name, at] : buttons2)
            over->addChild(frame(name, at.x, at.y, s).get(), 1, -1);
        // The headline is anchored at its bottom centre and scaled 1.25; the line below it keeps
        // scale 1.
        over->addChild(label("Yowza 12 loads!", 240, 175, CGPointMake(0.5f, 0), 1.25f).get(), 1, -1);
        over->addChild(label("You're a potty champion!", 240, 150, CGPointMake(0.5f, 0)).get(), 1, -1);
        director->runWithScene(over.get());
        refreshes(2);
        write("gameover@" + std::to_string(int(s)) + "x.png");
    }
}

} // namespace level_art_test
