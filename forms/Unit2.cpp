/*
 * Asks the player to confirm the exit while the table stays hidden: OK closes both windows, Cancel
 * brings the table back.
 */
#include "Unit2.h"

#include "Place.h"
#include "Unit1.h"

using namespace vcl;

TForm2* Form2;

TForm2::TForm2()
{
    SetCaption("Выход");
    SetBounds(149, 107, 435, 124);
    SetBorderIcons({});

    Label1 = NewLabel(this, 32, 16, "Не доиграв уходят только трусы", -24);
    Button1 = new TButton(this);
    Button1->SetBounds(104, 64, 75, 25);
    Button1->SetCaption("OK");
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new TButton(this);
    Button2->SetBounds(256, 64, 75, 25);
    Button2->SetCaption("Отмена");
    Button2->OnClick = [this] { Button2Click(); };

    // A window manager's close takes the player back to the table, as Cancel does.
    OnCloseRequest = [this] { Button2Click(); };
}

// The table is only hidden while the question is open, so it has to be closed as well.
void TForm2::Button1Click()
{
    Form1->Close();
    Form2->Close();
}

void TForm2::Button2Click()
{
    Form1->Show();
    Form2->Close();
}
