#pragma once

// How a view fills the size it shows a downloaded picture at, which decides the pixels the
// picture is decoded to (ImageDownloader):
enum class ImageFit {
    // in its own proportions, covering the size or within it: decoded to the smallest size of
    // its own proportions that covers the size;
    Cover,
    // stretched over the size: decoded to exactly the size's pixels, which it is drawn at anyway.
    Stretch,
};
