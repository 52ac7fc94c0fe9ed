/*
 * Writes every generated resource into one folder. A shared Output is passed through each
 * generator, so failures and manifest lines collect in one place and the result reflects all of
 * them. The generators run in a fixed sequence, which sets the manifest's order.
 */
#include "tools/assetgen/Bundle.h"

#include "tools/assetgen/images/AppsImages.h"
#include "tools/assetgen/images/FPSImages.h"
#include "tools/assetgen/images/Documents.h"
#include "tools/assetgen/images/FacebookImages.h"
#include "tools/assetgen/Figures.h"
#include "tools/assetgen/images/Fonts.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/images/Output.h"
#include "tools/assetgen/images/ParticleImages.h"
#include "tools/assetgen/images/Sounds.h"
#include "tools/assetgen/Toilets.h"
#include "tools/assetgen/images/TwitterImages.h"
#include "tools/assetgen/images/ToolkitImages.h"

namespace assetgen {

bool writeBundle(const std::string& folder, std::vector<std::string>* manifest) {
    Output out(folder);
    if (!haveFonts()) out.fail("the DejaVu fonts are needed to draw the bundle");
    // Stops before drawing anything when the font check or the Output itself has already failed.
    if (!out.ok()) return false;
    // These two write straight to the folder rather than through `out`, so their manifest lines
    // are recorded here, even when drawing failed.
    if (!writeFPSImages(folder)) out.fail("cannot draw the frames-per-second digits");
    out.record(std::string("file ") + kFPSImagesName);
    if (!writeFireImage(folder)) out.fail("cannot draw the particle texture");
    out.record(std::string("file ") + kFireImageName);
    writeLevelBackgrounds(out);
    writeFigures(out);
    writeToilets(out);
    writeInterface(out);
    writeFonts(out);
    writeSounds(out);
    writeDocuments(out);
    writeTwitterImages(out);
    writeFacebookImages(out);
    writeToolkitImages(out);
    writeFacebookLayerImages(out);
    writeAppsImages(out);
    // The manifest is handed back even on failure, holding whatever was recorded.
    if (manifest) *manifest = out.manifest();
    return out.ok();
}

} // namespace assetgen
