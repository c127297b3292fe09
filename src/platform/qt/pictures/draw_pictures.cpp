// Draws the program's own pictures into a folder, one PNG per resource number:
// the two splash pictures, the information box's picture, the menu pictures,
// the forms' band pictures and the button pictures of the four series. Run at
// build time; the program finds them beside itself.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

QString folder;

void save(int id, const QImage& img) {
    if (!img.save(folder + "/" + QString::number(id) + ".png", "PNG")) {
        std::fprintf(stderr, "draw_pictures: cannot write %d.png\n", id);
        std::exit(1);
    }
}

QImage canvas(int w, int h, QColor fill = Qt::white) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(fill);
    return img;
}

// The mark of the program: a rounded square with a "Q" cut by a diagonal.
void mark(QPainter& p, QRectF r, QColor base) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() / 6, r.width() / 6);
    QFont f("DejaVu Sans", int(r.height() * 0.45));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, "Q");
}

void splash(int id, const QString& name, QColor base) {
    QImage img = canvas(512, 336);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 336);
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(1, base);
    p.fillRect(img.rect(), g);
    mark(p, QRectF(40, 96, 144, 144), base.darker(150));
    QFont title("DejaVu Sans", 44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(200, 110, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, name);
    QFont sub("DejaVu Sans", 13);
    p.setFont(sub);
    p.drawText(QRectF(204, 180, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, "Gestionale per la piccola impresa");
    p.drawText(QRectF(0, 300, 500, 24), Qt::AlignRight | Qt::AlignVCenter, "Caricamento in corso...");
    save(id, img);
}

// A 16 x 16 menu picture drawn by `draw` on a transparent-looking white.
void icon(int id, const std::function<void(QPainter&)>& draw) {
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    save(id, img);
}

// A band of the forms: a soft gradient strip in the theme's colour.
void band(int id, QColor c, int w, int h) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(110));
    p.fillRect(img.rect(), g);
    save(id, img);
}

void button(int id, const QString& text, QColor c, int w, int h, int style) {
    QImage img = canvas(w, h, c);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, style == 3 ? c : c.lighter(150));
    g.setColorAt(1, style == 3 ? c : c.darker(115));
    QRectF r(0.5, 0.5, w - 1, h - 1);
    p.setBrush(g);
    p.setPen(c.darker(160));
    if (style == 4) p.drawRoundedRect(r, 5, 5);
    else p.drawRect(r);
    QFont f("DejaVu Sans", h >= 24 ? 9 : 7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 20, 20));
    p.drawText(r, Qt::AlignCenter, text);
    save(id, img);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: draw_pictures CARTELLA\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    splash(1, "Quivo", QColor(40, 80, 150));
    splash(2, "Quivo Lite", QColor(40, 120, 80));
    {
        QImage img = canvas(80, 80);
        QPainter p(&img);
        mark(p, QRectF(4, 4, 72, 72), QColor(40, 80, 150));
        save(16384, img);
    }

    const QColor ink(60, 60, 60);
    // 901 exit, 904 information, 905 help, 906 users, 907 settings, 908 change
    // of user, 909 maintenance, 910 calculator, 911 viewer, 913 agenda; 902,
    // 903 and 912 are drawn too, so every number of the menu has a picture.
    icon(901, [&](QPainter& p) {
        p.setPen(QPen(QColor(180, 30, 30), 2));
        p.drawArc(QRectF(3, 3, 10, 10), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 2), QPointF(8, 8));
    });
    icon(902, [&](QPainter& p) { p.fillRect(QRectF(3, 3, 10, 10), QColor(90, 120, 170)); });
    icon(903, [&](QPainter& p) { p.fillRect(QRectF(3, 3, 10, 10), QColor(120, 170, 90)); });
    icon(904, [&](QPainter& p) {
        p.setBrush(QColor(40, 90, 170));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        p.drawPoint(QPointF(8, 4));
    });
    icon(905, [&](QPainter& p) {
        p.setBrush(QColor(230, 170, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        QFont f("DejaVu Sans", 8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
    });
    icon(906, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 160));
        p.drawEllipse(QRectF(2, 2, 5, 5));
        p.drawRoundedRect(QRectF(1, 8, 7, 7), 2, 2);
        p.setBrush(QColor(110, 150, 200));
        p.drawEllipse(QRectF(9, 3, 5, 5));
        p.drawRoundedRect(QRectF(8, 9, 7, 6), 2, 2);
    });
    icon(907, [&](QPainter& p) {
        p.setPen(QPen(ink, 2));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8, 8), QPointF(8 + 6 * std::cos(i * 0.785 * 2), 8 + 6 * std::sin(i * 0.785 * 2)));
        p.setBrush(QColor(200, 200, 200));
        p.drawEllipse(QRectF(4, 4, 8, 8));
    });
    icon(908, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 160));
        p.drawEllipse(QRectF(5, 1, 6, 6));
        p.drawRoundedRect(QRectF(3, 8, 10, 7), 2, 2);
        p.setPen(QPen(QColor(30, 150, 60), 2));
        p.drawLine(QPointF(10, 12), QPointF(15, 12));
    });
    icon(909, [&](QPainter& p) {
        p.setPen(QPen(QColor(110, 80, 50), 3));
        p.drawLine(QPointF(3, 13), QPointF(11, 5));
        p.setPen(QPen(ink, 2));
        p.drawArc(QRectF(8, 1, 7, 7), 0, 270 * 16);
    });
    icon(910, [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(3, 1, 10, 14));
        p.fillRect(QRectF(5, 3, 6, 3), QColor(150, 200, 150));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.fillRect(QRectF(5 + c * 2, 8 + r * 2, 1, 1), ink);
    });
    icon(911, [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 1, 10, 14));
        for (int y = 4; y < 14; y += 3) p.drawLine(QPointF(5, y), QPointF(11, y));
    });
    icon(912, [&](QPainter& p) { p.fillRect(QRectF(3, 3, 10, 10), QColor(170, 120, 90)); });
    icon(913, [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 3, 12, 11));
        p.fillRect(QRectF(2, 3, 12, 3), QColor(180, 40, 40));
    });

    // Bands of the themes: top 11-16 (and their right-hand ends 21-26),
    // bottom 31-35.
    const QColor tones[] = {{127, 157, 185}, {133, 164, 228}, {154, 175, 121}, {192, 192, 192}, {203, 203, 203},
                            {168, 148, 128}};
    for (int i = 0; i < 6; ++i) {
        band(11 + i, tones[i], 512, 32);
        band(21 + i, tones[i].darker(110), 160, 32);
    }
    for (int i = 0; i < 5; ++i) band(31 + i, tones[i].lighter(110), 512, 24);

    // Buttons of the four series: 1 blue, 2 grey, 3 flat, 4 rounded.
    struct B {
        int offset;
        const char* text;
        int w, h;
    };
    const B buttons[] = {{1, "Esci", 100, 24},     {2, "Cerca F2", 100, 24},  {3, "Cancella", 100, 24},
                         {7, "Indietro", 100, 24}, {8, "Avanti", 100, 24},    {9, "Stampa F9", 100, 24},
                         {10, "OK", 100, 24},      {11, "Apri", 100, 24},     {12, "Stampa", 100, 24},
                         {21, "Esci", 100, 32},    {29, "Stampa F9", 100, 32}, {30, "OK F10", 100, 32},
                         {31, "Apri", 100, 32},    {32, "Stampa", 100, 32},   {33, "Inserisci", 100, 32},
                         {34, "Cancella", 100, 32}, {35, "Opzioni", 100, 32}, {41, "v", 16, 16},
                         {42, "...", 16, 16},      {43, "+", 16, 8},          {44, "-", 16, 8}};
    const QColor series[] = {{160, 185, 220}, {200, 200, 200}, {225, 225, 225}, {210, 210, 215}};
    for (int s = 1; s <= 4; ++s)
        for (const B& b : buttons) button(s * 100 + b.offset, b.text, series[s - 1], b.w, b.h, s);
    return 0;
}
