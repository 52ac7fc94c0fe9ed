// The Facebook pictures. The social dialogs' pictures under "FBResources.bundle/images/": the dialog's
// title-bar icon and close button, and the sign-in button's pictures for its three styles (normal and
// pressed), flat and drawn from vectors at both scales.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

inline constexpr const char* kFacebookImageFolder = "FBResources.bundle/images/";
inline constexpr const char* kFacebookLayerImageFolder = "Facebook.bundle/images/";

void writeFacebookImages(Output& out);
// The game's Facebook login button: styles 0 and 1 under "Facebook.bundle/images/", style 2's pill
// ("login.png", "logout.png") at the bundle's root; each with its "_down" picture. The like control's
// pictures the same way ("likesq", "likegsq"; "like", "likeg" at the root), and "BoxWhite.png", the box
// behind the post and comment screens' text entry.
void writeFacebookLayerImages(Output& out);

} // namespace assetgen
