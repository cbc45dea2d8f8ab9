#include "Unit3.h"

#include "Place.h"
#include "Unit1.h"

using namespace vcl;

TForm3* Form3;

namespace {

// A part of the cheat's last line: all of them stand on one row, hidden until the end.
TLabel* NewLine(TForm* form, int left, const String& caption, TColor color)
{
    TLabel* label = NewLabel(form, left, 16, caption, -24, color);
    label->Hide();
    return label;
}

} // namespace

TForm3::TForm3()
{
    SetCaption("Конец игры");
    SetBounds(242, 33, 339, 300);
    SetBorderIcons({});

    // Each pair reads as one line of the cheat's: the left part first.
    Label1 = NewLine(this, 152, "Вы победили!", clRed);
    Label2 = NewLine(this, 16, "Я разорён. ", clBlue);
    Image1 = new TImage(this);
    Image1->SetBounds(96, 56, 150, 180);
    Image1->Picture().LoadFromFile(":/pictures/winnings.bmp");
    Image1->Hide();
    Image1->SetAccessibleName("Рука с деньгами");
    Label3 = NewLine(this, 16, "Я выиграл!", clRed);
    Label4 = NewLine(this, 144, "А Вы разорены.", clBlue);
    Image2 = NewPicture(this, 88, 56, ":/pictures/ruined.bmp");
    Image2->Hide();
    Image2->SetAccessibleName("Разорённый");
    Button1 = new TButton(this);
    Button1->SetBounds(136, 240, 73, 25);
    Button1->SetCaption("ОК");
    Button1->OnClick = [this] { Button1Click(); };

    // There is no way back to the table: a window manager's close ends the game too.
    OnCloseRequest = [this] { Button1Click(); };
}

void TForm3::Button1Click()
{
    Form1->Close();
    Form3->Close();
}
