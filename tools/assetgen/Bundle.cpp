#include "tools/assetgen/Bundle.h"

#include "tools/assetgen/AppsImages.h"
#include "tools/assetgen/FPSImages.h"
#include "tools/assetgen/Documents.h"
#include "tools/assetgen/FacebookImages.h"
#include "tools/assetgen/Figures.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Interface.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/ParticleImages.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Toilets.h"
#include "tools/assetgen/TwitterImages.h"
#include "tools/assetgen/ToolkitImages.h"

namespace assetgen {

bool writeBundle(const std::string& folder, std::vector<std::string>* manifest) {
    Output out(folder);
    if (!haveFonts()) out.fail("the DejaVu fonts are needed to draw the bundle");
    if (!out.ok()) return false;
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
    if (manifest) *manifest = out.manifest();
    return out.ok();
}

} // namespace assetgen
