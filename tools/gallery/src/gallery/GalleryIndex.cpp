/*
 * Builds the gallery index page as one HTML string and writes it with a single call. The page is a
 * fixed head with inline styles, then one figure per shot in walk order, then the closing tags.
 * Every text taken from a shot is HTML-escaped before it goes in.
 */
#include "gallery/GalleryIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool writeGalleryIndex(const QString& folder, const QList<GalleryShot>& shots)
{
    QString html = QStringLiteral("<!doctype html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\"><title>Mirelo screens</title>\n"
                                  "<style>body{font-family:sans-serif;background:#f5f5f5;margin:24px}"
                                  "figure{display:inline-block;margin:0 16px 24px 0;vertical-align:top;width:375px}"
                                  "img{width:375px;border:1px solid #ccc;background:#fff}figcaption{font-size:13px;margin-top:6px}"
                                  ".missing{color:#c00}.cut{color:#c00;font-size:12px}</style></head><body>\n<h1>Mirelo screens</h1>\n");
    for (const GalleryShot& shot : shots) {
        const QString caption = shot.caption.toHtmlEscaped();
        // A stop gets a picture only when it was reached and its PNG was written. Any other stop
        // gets a red caption carrying the recorded problem.
        if (shot.reached && !shot.file.isEmpty()) {
            QString cut;
            for (const QString& label : shot.cutLabels)
                cut += QStringLiteral("<div class=\"cut\">text cut short: %1</div>").arg(label.toHtmlEscaped());
            // The multi-argument arg fills all the placeholders in one pass, so a caption that
            // contains a percent sign followed by a digit is not substituted a second time. The
            // src holds only the file name because the page sits in the same folder as the
            // pictures.
            html += QStringLiteral("<figure><img src=\"%1\" alt=\"%2\"><figcaption>%3 &middot; %2%4</figcaption></figure>\n")
                        .arg(QFileInfo(shot.file).fileName().toHtmlEscaped(), caption, shot.name.toHtmlEscaped(), cut);
        } else {
            html += QStringLiteral("<figure class=\"missing\"><figcaption>%1 &middot; %2: not reached (%3)</figcaption></figure>\n")
                        .arg(shot.name.toHtmlEscaped(), caption, shot.problem.toHtmlEscaped());
        }
    }
    html += QStringLiteral("</body></html>\n");

    QFile file(QDir(folder).filePath(QStringLiteral("index.html")));
    // Truncate replaces an index left by an earlier walk. A file that cannot be opened for writing
    // makes the function answer false.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(html.toUtf8()) >= 0;
}
