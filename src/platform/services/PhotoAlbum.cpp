#include "platform/services/PhotoAlbum.h"

#include "platform/services/LocalPhotoAlbum.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<PhotoAlbum, LocalPhotoAlbum>;

PhotoAlbum* PhotoAlbum::shared() { return Slot::shared(); }

void PhotoAlbum::install(PhotoAlbum* service) { Slot::install(service); }
