// The sizes a photo may come in. Medium is never asked for by the toolkit.
#pragma once

enum TTPhotoVersion : int {
    TTPhotoVersionNone = 0,
    TTPhotoVersionLarge = 1,
    TTPhotoVersionMedium = 2,
    TTPhotoVersionSmall = 3,
    TTPhotoVersionThumbnail = 4,
};
