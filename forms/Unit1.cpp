// The main window: the table, the sign-up dialogue, the round and the pick.

#include "Unit1.h"

#include "SysUtils.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

using namespace vcl;

TForm1* Form1;

namespace {

// The generator is seeded once, when the table's module starts.
const bool randomized = (Randomize(), true);

// The cheat's second question, which also names the entry box for a screen reader.
const String kAskAmount = "Сколько у Вас рублей?";

int Purse(const TLabel* purse) { return StrToInt(purse->Caption()); }

void AddToPurse(TLabel* purse, int rubles) { purse->SetCaption(IntToStr(Purse(purse) + rubles)); }

// The stake in rubles: the selector counts hundreds.
int Stake() { return Form1->SpinEdit1->Value() * 100; }

} // namespace

TForm1::TForm1()
{
    SetCaption("Тюбельки");
    SetBounds(65, 25, 529, 418);
    SetBorderIcons({biSystemMenu, biMinimize});
    CreateTable();
    CreateControls();
    FormCreate();
}

void TForm1::FormCreate()
{
    CupAt1 = Shape1;
    CupAt2 = Shape2;
    CupAt3 = Shape3;
}

void TForm1::Button3Click()
{
    if (!Edit1->Text().isEmpty()) {
        Label4->SetCaption(Edit1->Text());
        Edit1->SetText("");
        Button3->Hide();
        Button4->Show();
        Label2->SetCaption(kAskAmount);
        Edit1->SetAccessibleName(kAskAmount);
        Edit1->SetFocus();
        return;
    }
    Label2->SetCaption("Мистер Пустое Место?");
    Label4->SetCaption("Мистер Пустое Место");
    Edit1->SetEnabled(false);
    Button3->Hide();
    Refresh();
    Sleep(2000);
    Label2->SetCaption("А карман у Вас не пустой?");
    Refresh();
    Sleep(2000);
    Label2->SetCaption(kAskAmount);
    Edit1->SetAccessibleName(kAskAmount);
    Edit1->SetEnabled(true);
    Edit1->SetFocus();
    Button4->Show();
    Refresh();
}

void TForm1::Button4Click()
{
    try {
        const int amount = StrToInt(Edit1->Text());
        if (amount < 100) {
            Edit1->SetText("");
            Edit1->SetEnabled(false);
            Label2->SetCaption("На эти гроши");
            Refresh();
            Sleep(2000);
            Label2->SetCaption("Играйте на кухне");
            Refresh();
            Sleep(2000);
            Label2->SetCaption("Минимальная ставка-100р.");
            Refresh();
            Edit1->SetEnabled(true);
            Edit1->SetFocus();
        } else if (StrToInt(Edit1->Text()) > MaxAmount) {
            Edit1->SetText("");
            Edit1->SetEnabled(false);
            Label2->SetCaption("Игра только на наличные");
            Refresh();
            Sleep(2000);
            Label2->SetCaption("В Ваш кейс войдет " + IntToStr(MaxAmount));
            Refresh();
            Sleep(2000);
            Label2->SetCaption("Сколько имеете нала?");
            Refresh();
            Edit1->SetEnabled(true);
            Edit1->SetFocus();
        } else {
            // The cheat matches the amount; both purses show it as it was typed.
            Label2->SetCaption("ОК! У меня столько же");
            Label9->SetCaption(Edit1->Text());
            Label11->SetCaption(Edit1->Text());
            Edit1->Hide();
            Button4->Hide();
            Refresh();
            Sleep(2000);
            Label2->SetCaption("Делайте ставки и начнем");
            Image2->Show();
            Image3->Show();
            Button1->SetEnabled(true);
        }
    } catch (const EConvertError&) {
        Edit1->SetText("");
        Label2->SetCaption("Введите ЧИСЛО ваших руб.!");
        Refresh();
        Edit1->SetFocus();
    }
}

void TForm1::Button1Click()
{
    SpinEdit1->SetEnabled(false);
    Button2->SetEnabled(false);
    Button5->SetEnabled(false);
    Button6->SetEnabled(false);
    Label2->SetCaption("Играем");
    if (Purse(Label9) < Stake() || Purse(Label11) < Stake()) {
        // Exit, About and Help stay disabled until a round has been played.
        Label2->SetCaption("Снизьте, пожалуйста, ставки");
        SpinEdit1->SetEnabled(true);
        return;
    }
    Image2->SetTop(240);
    Image3->SetTop(200);
    Button1->SetEnabled(false);
    Label12->SetCaption(IntToStr(StrToInt(Label12->Caption()) + 1));
    SpeedButton1->Hide();
    SpeedButton2->Hide();
    SpeedButton3->Hide();

    // The ball is shown under the middle cup for a second, then covered.
    Shape4->SetLeft(BallLeft(2));
    LiftCup1();
    LiftCup2();
    LiftCup3();
    Shape4->Show();
    Refresh();
    Sleep(1000);
    LowerCup1();
    LowerCup2();
    LowerCup3();
    Shape4->Hide();
    Refresh();

    // The higher the stake, the more exchanges and the faster they go.
    const int moves = SpinEdit1->Value() / 5 + 10;
    for (MoveNo = 1; MoveNo <= moves; ++MoveNo) {
        const int move = Random(3);
        const int delay = (250 - 10 * MoveNo) / SpinEdit1->Value();
        switch (move) {
        case 0: Swap12(delay); break;
        case 1: Swap23(delay); break;
        default: Swap13(delay); break;
        }
    }

    SpeedButton1->Show();
    SpeedButton2->Show();
    SpeedButton3->Show();
    Label2->SetCaption("Выберите наперсток, нажав нужную стрелку");
}

void TForm1::SpeedButton1Click() { PickCup(1); }
void TForm1::SpeedButton2Click() { PickCup(2); }
void TForm1::SpeedButton3Click() { PickCup(3); }

void TForm1::PickCup(int slot)
{
    Label2->SetCaption("Продолжим");
    SpeedButton1->Hide();
    SpeedButton2->Hide();
    SpeedButton3->Hide();
    LiftCup(slot);
    if (Shape4->Left() == BallLeft(slot)) {
        // The player has won: his hand comes up for the pot and takes it down.
        Shape4->Show();
        AddToPurse(Label9, -Stake());
        AddToPurse(Label11, Stake());
        for (HandTop = 280; HandTop >= 200; --HandTop) {
            Image5->SetTop(HandTop);
            Refresh();
            Sleep(50);
        }
        for (HandTop = 200; HandTop <= 280; ++HandTop) {
            Image5->SetTop(HandTop);
            Image2->SetTop(HandTop + 40);
            Image3->SetTop(HandTop);
            Refresh();
            Sleep(50);
        }
    } else {
        // The cheat has won: the empty cup stands a second, then he shows the
        // ball and his hand comes down for the pot and carries it up.
        Refresh();
        Sleep(1000);
        for (int other = 1; other <= 3; ++other) {
            if (other != slot)
                LiftCup(other);
        }
        Shape4->Show();
        Refresh();
        AddToPurse(Label9, Stake());
        AddToPurse(Label11, -Stake());
        for (HandTop = 125; HandTop <= 205; ++HandTop) {
            Image4->SetTop(HandTop);
            Refresh();
            Sleep(50);
        }
        for (HandTop = 205; HandTop >= 125; --HandTop) {
            Image4->SetTop(HandTop);
            Image2->SetTop(HandTop);
            Image3->SetTop(HandTop);
            Refresh();
            Sleep(50);
        }
    }
    EndRound();
}

void TForm1::EndRound()
{
    Button1->SetEnabled(true);
    Button2->SetEnabled(true);
    Button5->SetEnabled(true);
    Button6->SetEnabled(true);
    if (Purse(Label9) < 100) {
        Form3->Show();
        Form1->Hide();
        Form3->Label1->Show();
        Form3->Label2->Show();
        Form3->Image1->Show();
    }
    if (Purse(Label11) < 100) {
        Form3->Show();
        Form1->Hide();
        Form3->Label3->Show();
        Form3->Label4->Show();
        Form3->Image2->Show();
    }
    SpinEdit1->SetEnabled(true);
}

void TForm1::Button2Click()
{
    Form1->Hide();
    Form2->Show();
}

void TForm1::Button5Click()
{
    Form1->Hide();
    Form4->Show();
}

void TForm1::Button6Click()
{
    Form1->Hide();
    Form5->Show();
}
