/*
 * Builds the help window: a short warning above a longer, scrolling text of rules. Both texts are
 * arrays whose elements become one memo line each, so lines can be added or dropped without
 * touching a count. The table is hidden while this window is open, and both ways of closing it go
 * through Button1Click, which brings the table back.
 */
#include "Unit5.h"

#include "Unit1.h"

using namespace vcl;

TForm5* Form5;

namespace {

// Every line as it is stored, trailing blanks and spelling included.
const char* const kWarning[] = {
    "Работа с данной ",
    "программой ",
    "противопоказана людям с ",
    "индивидуальной ",
    "непереносимостью к ",
    "мельканию картинки на ",
    "экране (эпилепсия и т.п.).",
};

// At 35 lines this cannot fit a memo 153 high, which is why Memo2 gets a scroll bar.
const char* const kRules[] = {
    "Игровая программа",
    "    \"Тюбельки \"",
    "Моделирует широко ",
    "распространенную у ",
    "уличных мошенников ",
    "азартную игру.",
    "С данной программой Вы ",
    "можете азартно ",
    "предаваться игре, ",
    "рискуя лишь ",
    "виртуальными деньгами ",
    "и не боясь разориться, ",
    "попутно развивая при ",
    "этом наблюдательность ",
    "и реакцию, которые ",
    "помогут Вам заработать ",
    "настоящие деньги в ",
    "реальной жизни.",
    "Играть в нее не просто, а ",
    "очень просто. Просто ",
    "выполняйте все ",
    "указания и выигрывайте.",
    "Слолжность (скорость) ",
    "игры зависит от ставки.",
    "Естественно, что не ",
    "рискуя собственными ",
    "деньгами и не отсылая ",
    "автору проигранные ",
    "деньги,Вы не можете ",
    "претендовать на ",
    "получение настоящих ",
    "денег у автора.",
    "Желаю успехов в игре и ",
    "богатства в жизни!",
    " ",
};

// The callers stack the memos by top and height: 64 + 97 ends at 161, the next runs from 168 to
// 321, and the button follows at 328.
TMemo* NewMemo(TForm* form, int top, int height)
{
    auto* memo = new TMemo(form);
    memo->SetBounds(0, top, 153, height);
    memo->SetReadOnly(true);
    return memo;
}

} // namespace

TForm5::TForm5()
{
    SetCaption("Справка");
    SetBounds(190, 31, 163, 380);
    SetBorderIcons({});

    Label1 = new TLabel(this);
    Label1->SetColor(cl3DDkShadow);
    Label1->Font().SetHeight(-32);
    Label1->Font().SetColor(clWhite);
    Label1->SetCaption("Тюбельки");
    Label2 = new TLabel(this);
    Label2->SetTop(43);
    Label2->SetAlignment(taCenter);
    Label2->SetColor(clSilver);
    Label2->Font().SetHeight(-13);
    Label2->Font().SetColor(clBlack);
    Label2->SetCaption("Внимание!");

    Button1 = new TButton(this);
    Button1->SetBounds(40, 328, 75, 25);
    Button1->SetCaption("ОК");
    Button1->OnClick = [this] { Button1Click(); };

    Memo1 = NewMemo(this, 64, 97);
    // A disabled memo cannot be scrolled by the player, so the warning's seven lines have to fit
    // into its height of 97.
    Memo1->SetEnabled(false);
    Memo1->SetBorderStyle(bsNone);
    Memo1->SetColor(clMenu);
    for (const char* line : kWarning)
        Memo1->Lines().Add(line);

    Memo2 = NewMemo(this, 168, 153);
    Memo2->SetScrollBars(ssVertical);
    Memo2->SetColor(clWindow);
    for (const char* line : kRules)
        Memo2->Lines().Add(line);

    OnCloseRequest = [this] { Button1Click(); };
}

// The table is shown before this window closes, so the game is never without a visible window.
void TForm5::Button1Click()
{
    Form1->Show();
    Close();
}
