#include "Unit4.h"

#include "Place.h"
#include "Unit1.h"

using namespace vcl;

TForm4* Form4;

TForm4::TForm4()
{
    SetCaption("О программе");
    SetBounds(98, 51, 467, 340);
    SetBorderIcons({});

    Image1 = NewPicture(this, 0, 0, ":/pictures/logo.bmp");
    Image2 = NewPicture(this, 0, 96, ":/pictures/portrait.bmp");
    Image1->SetAccessibleName("Логотип");
    Image2->SetAccessibleName("Портрет");
    Label1 = NewLabel(this, 144, 0, "Тюбельки", -48, clRed);
    Label1->SetColor(clGreen);
    // The game was written by the team of this open-source project; the logo says the same.
    Label2 = NewLabel(this, 152, 80, "Игру", -24, clBlue);
    Label3 = NewLabel(this, 320, 80, "написала", -24, clBlue);
    Label4 = NewLabel(this, 176, 112, "Команда", -32, clFuchsia);
    Label5 = NewLabel(this, 232, 144, "открытого", -32, clFuchsia);
    Label6 = NewLabel(this, 296, 176, "кода", -32, clFuchsia);
    Label7 = NewLabel(this, 160, 200, "2026 г.", -24, clAqua);
    Image3 = NewPicture(this, 392, 0, ":/pictures/emblem.bmp");
    Image3->SetAccessibleName("Эмблема");

    Button1 = new TButton(this);
    Button1->SetBounds(32, 272, 75, 25);
    Button1->SetCaption("OK");
    Button1->OnClick = [this] { Button1Click(); };

    Memo1 = new TMemo(this);
    Memo1->SetBounds(160, 240, 289, 73);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(bsNone);
    Memo1->SetColor(clMenu);
    // The game's own licence, and Qt's, which the game uses as a library: the
    // LGPL asks a program that shows notices while it runs to name it there.
    Memo1->Lines().Add("Тюбельки - свободная программа");
    Memo1->Lines().Add("по лицензии MIT (см. файл LICENSE),");
    Memo1->Lines().Add("использует Qt по лицензии LGPL 3.");
    Memo1->Lines().Add("Поставляется без всяких гарантий.");
    Memo1->Lines().Add("Игра идёт только на виртуальные деньги.");

    OnCloseRequest = [this] { Button1Click(); };
}

void TForm4::Button1Click()
{
    Form1->Show();
    Close();
}
