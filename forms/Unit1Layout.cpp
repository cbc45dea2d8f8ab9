// The main window's controls: their places, sizes, looks and the order in which
// they are painted. The pictures created before the curtains are hidden by them;
// the labels created after stay visible on top.

#include "Place.h"
#include "Unit1.h"

using namespace vcl;

namespace {

// A cup starts out lowered: top 200, height 75 and the circle are the values LowerCup sets again
// after a lift, so both places must change together.
TShape* NewCup(TForm* form, int left)
{
    auto* cup = new TShape(form);
    cup->SetBounds(left, 200, 75, 75);
    cup->SetShape(stCircle);
    cup->Brush().SetColor(clRed);
    cup->SetAccessibleName("Стакан");
    return cup;
}

// The arrow is 25 wide, so a left of 35 centres it under the cup at 10: 35 + 12.5 equals 10 +
// 37.5. It stays hidden until Button1Click has finished a shuffle, and PickCup hides it again.
TSpeedButton* NewArrow(TForm* form, int left, const String& name, const String& key)
{
    auto* arrow = new TSpeedButton(form);
    arrow->SetBounds(left, 280, 25, 25);
    arrow->SetFlat(true);
    // The face and the symbol charset go together: in an ordinary text font character 0xE9 is the
    // letter é.
    arrow->Font().SetName("Wingdings");
    arrow->Font().SetCharset(SYMBOL_CHARSET);
    arrow->Font().SetHeight(-11);
    arrow->SetCaption(String(QChar(0xE9))); // an upward arrow in the symbol font
    arrow->Hide();
    arrow->SetAccessibleName(name);
    arrow->SetShortCut(key); // the keyboard's way to the pick
    return arrow;
}

// Covers a hand at rest. It has no outline, so no frame shows where the curtain meets a window of
// the same colour.
TShape* NewCurtain(TForm* form, int top, int height)
{
    auto* curtain = new TShape(form);
    curtain->SetBounds(296, top, 113, height);
    curtain->Brush().SetColor(clBtnFace);
    curtain->Pen().SetStyle(psClear);
    return curtain;
}

TButton* NewButton(TForm* form, int left, int top, int width, int height, const String& caption)
{
    auto* button = new TButton(form);
    button->SetBounds(left, top, width, height);
    button->SetCaption(caption);
    return button;
}

} // namespace

// Must run before FormCreate, which copies Shape1 to Shape3 into slots 1 to 3. The lefts 10, 110
// and 210 are also where the last frame of an exchange leaves its cups.
void TForm1::CreateTable()
{
    Shape1 = NewCup(this, 10);
    Shape2 = NewCup(this, 110);
    Shape3 = NewCup(this, 210);
    Shape4 = new TShape(this);
    // The ball's left doubles as its slot: 136 is BallLeft(2), 36 + 100 * 1. Its top, 250, is the
    // bottom edge of a lifted cup, 150 + 100, so lifting uncovers it. It is painted after the cups
    // and would show on top of a lowered one, hence the Hide.
    Shape4->SetBounds(136, 250, 20, 20);
    Shape4->SetShape(stCircle);
    Shape4->Brush().SetColor(clBlack);
    Shape4->Hide();
    Shape4->SetAccessibleName("Шарик");

    Label1 = new TLabel(this);
    Label1->SetAutoSize(false);
    Label1->SetBounds(0, 0, 241, 65);
    Label1->SetColor(clGreen);
    Label1->Font().SetName("Small Fonts");
    Label1->Font().SetCharset(RUSSIAN_CHARSET);
    Label1->Font().SetHeight(-48);
    Label1->Font().SetColor(clSilver);
    Label1->SetCaption("Тюбельки");
    Label2 = NewLabel(this, 0, 64, "           Как Вас зовут?", -24);
    Label2->SetLiveStatus(true); // a screen reader speaks each message

    SpeedButton1 = NewArrow(this, 35, "Стрелка под левым стаканом", "1");
    SpeedButton2 = NewArrow(this, 135, "Стрелка под средним стаканом", "2");
    SpeedButton3 = NewArrow(this, 235, "Стрелка под правым стаканом", "3");

    Image1 = new TImage(this);
    Image1->SetBounds(240, 0, 64, 64);
    Image1->SetStretch(true);
    Image1->Picture().LoadFromFile(":/pictures/emblem.bmp");
    Image1->SetAccessibleName("Эмблема");
    // Button1Click sets the same tops, 240 and 200, before each round, because PickCup moves both
    // notes away with the winner's hand.
    Image2 = NewPicture(this, 304, 240, ":/pictures/banknote_face.jpg");
    Image2->Hide();
    Image2->SetAccessibleName("Сторублёвка");
    Image3 = NewPicture(this, 304, 200, ":/pictures/banknote_back.jpg");
    Image3->Hide();
    Image3->SetAccessibleName("Сторублёвка, оборот");
    Image4 = NewPicture(this, 304, 125, ":/pictures/hand_down.bmp");
    Image4->SetTransparent(true);
    Image4->SetAccessibleName("Рука шулера");
    Image5 = NewPicture(this, 312, 280, ":/pictures/hand_up.bmp");
    Image5->SetTransparent(true);
    Image5->SetAccessibleName("Ваша рука");
    Label4 = NewLabel(this, 312, 368, "");

    // The upper curtain spans 125 to 202 and the lower one 280 to 369; the hands rest at tops 125
    // and 280, just behind them.
    Shape5 = NewCurtain(this, 125, 77);
    Shape6 = NewCurtain(this, 280, 89);

    Label5 = NewLabel(this, 296, 352, "");
    Label6 = NewLabel(this, 408, 200, "Ставка", -24);
    Label7 = NewLabel(this, 408, 264, "сотен рублей", -13);
    Label3 = NewLabel(this, 328, 128, "Шулер");
    Label8 = NewLabel(this, 304, 144, "Деньги шулера(руб)");
    Label9 = NewLabel(this, 410, 144, "");
    Label10 = NewLabel(this, 312, 344, "Ваши деньги(руб)");
    Label11 = NewLabel(this, 408, 344, "");
    // The caption is the counter itself: Button1Click converts it to a number and adds one, so it
    // may not start empty.
    Label12 = NewLabel(this, 312, 176, "0");
    Label13 = NewLabel(this, 352, 176, "-ая игра");
    // A screen reader announces each new amount of a purse, after its title.
    Label9->SetLiveValue(Label8);
    Label11->SetLiveValue(Label10);
}

// Needs CreateTable to have run, since Label6 and the three arrows are used here.
void TForm1::CreateControls()
{
    Edit1 = new TEdit(this);
    Edit1->SetBounds(312, 72, 137, 21);
    Edit1->SetAccessibleName("Как Вас зовут?"); // a screen reader names the entry by the question it answers
    Button3 = NewButton(this, 464, 72, 41, 25, "OK");
    Button3->OnClick = [this] { Button3Click(); };
    Button4 = NewButton(this, 456, 72, 41, 25, "OK");
    Button4->OnClick = [this] { Button4Click(); };
    Button4->Hide();
    Button1 = NewButton(this, 310, 304, 75, 25, "Начать игру");
    Button1->OnClick = [this] { Button1Click(); };
    // The purses are blank until Button4Click accepts an amount, and a round converts them to
    // numbers, so starting is barred until then.
    Button1->SetEnabled(false);
    Button2 = NewButton(this, 416, 16, 75, 41, "Выход");
    Button2->Font().SetHeight(-13);
    Button2->OnClick = [this] { Button2Click(); };
    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->SetBounds(416, 232, 41, 22);
    // Button1Click divides by this value, so it may not reach 0. At 50 a round has 50 / 5 + 10 =
    // 20 moves and the last wait is (250 - 200) / 50 = 1 ms; at 75 it would be 0.
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(50);
    SpinEdit1->SetValue(1);
    SpinEdit1->SetEditorEnabled(false);
    Label6->SetFocusControl(SpinEdit1); // a screen reader names the selector "Ставка"
    Button5 = NewButton(this, 320, 8, 75, 25, "О программе");
    Button5->OnClick = [this] { Button5Click(); };
    Button6 = NewButton(this, 320, 40, 75, 25, "Справка");
    Button6->OnClick = [this] { Button6Click(); };

    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
}
