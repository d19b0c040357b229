// The media server's answer to one upload: errorid 0 with the stored file's relative address,
// or an errorid and a message for the user.
#pragma once

#include <QString>

struct UploadResult
{
    int errorid = 0;
    QString message;
    QString relurls;
};
