// The entry of the movie decoder's module (VideoLibrary.h): the one name it exports.

#include "platform/video/MovieDecoder.h"
#include "platform/video/VideoLibrary.h"

extern "C" __attribute__((visibility("default"))) platform::video::MovieSource* qelVideoMakeSource()
{
    return new platform::video::MovieDecoder;
}
