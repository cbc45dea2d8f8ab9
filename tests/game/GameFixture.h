#pragma once
// Runs the real game windows offscreen on a virtual clock: Sleep records its
// wait instead of waiting, Random takes its draws from a script, and every
// Refresh of the table is recorded as a frame.

#include "Application.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

// What the player sees of the table at one moment.
struct TableFrame {
    long long clock = 0; // virtual milliseconds since the fixture started
    int cupLeft[3] = {}; // Shape1 .. Shape3
    int cupTop[3] = {};
    int cupHeight[3] = {};
    bool cupRound[3] = {};
    int ballLeft = 0;
    bool ballVisible = false;
    int cheatHandTop = 0;
    int playerHandTop = 0;
    int faceTop = 0; // the pot's banknotes
    int backTop = 0;
    bool potVisible = false;
    vcl::String message;
    vcl::String cheatPurse;
    vcl::String playerPurse;
    bool arrowsVisible = false;
    // The sign-up dialogue: the player's name, the entry box and its two OK buttons.
    vcl::String playerName;
    vcl::String entryText;
    bool entryEnabled = false;
    bool entryVisible = false;
    bool nameOkVisible = false;
    bool amountOkVisible = false;
    bool startEnabled = false; // "Начать игру"
};

class GameFixture {
public:
    GameFixture()
    {
        static int argc = 1;
        static char name[] = "tyubelki-test";
        static char* argv[] = {name, nullptr};
        vcl::Application->Initialize(argc, argv);
        vcl::SetSleepHook([this](int ms) {
            waits.push_back(ms);
            clock += ms;
            if (onSleep)
                onSleep(ms);
        });
        vcl::SetRandomHook([this](int n) {
            ++drawsTaken;
            if (draws.empty())
                return 0;
            const int draw = draws.front();
            draws.pop_front();
            return draw % n;
        });
        vcl::TForm::QtSetRefreshHook([this](vcl::TForm* form) {
            if (form != Form1)
                return;
            frames.push_back(Snapshot());
            if (onFrame)
                onFrame();
        });
        vcl::Application->CreateForm(Form1);
        vcl::Application->CreateForm(Form2);
        vcl::Application->CreateForm(Form3);
        vcl::Application->CreateForm(Form4);
        vcl::Application->CreateForm(Form5);
        Form1->Show();
        QApplication::processEvents();
    }

    ~GameFixture()
    {
        vcl::SetSleepHook({});
        vcl::SetRandomHook({});
        vcl::TForm::QtSetRefreshHook({});
        vcl::Application->QtDestroyForms();
    }

    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    TableFrame Snapshot() const
    {
        TableFrame f;
        f.clock = clock;
        const vcl::TShape* cups[3] = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
        for (int i = 0; i < 3; ++i) {
            f.cupLeft[i] = cups[i]->Left();
            f.cupTop[i] = cups[i]->Top();
            f.cupHeight[i] = cups[i]->Height();
            f.cupRound[i] = cups[i]->Shape() == vcl::stCircle;
        }
        f.ballLeft = Form1->Shape4->Left();
        f.ballVisible = Form1->Shape4->Visible();
        f.cheatHandTop = Form1->Image4->Top();
        f.playerHandTop = Form1->Image5->Top();
        f.faceTop = Form1->Image2->Top();
        f.backTop = Form1->Image3->Top();
        f.potVisible = Form1->Image2->Visible() && Form1->Image3->Visible();
        f.message = Form1->Label2->Caption();
        f.cheatPurse = Form1->Label9->Caption();
        f.playerPurse = Form1->Label11->Caption();
        f.arrowsVisible = Form1->SpeedButton1->Visible() && Form1->SpeedButton2->Visible()
            && Form1->SpeedButton3->Visible();
        f.playerName = Form1->Label4->Caption();
        f.entryText = Form1->Edit1->Text();
        f.entryEnabled = Form1->Edit1->Enabled();
        f.entryVisible = Form1->Edit1->Visible();
        f.nameOkVisible = Form1->Button3->Visible();
        f.amountOkVisible = Form1->Button4->Visible();
        f.startEnabled = Form1->Button1->Enabled();
        return f;
    }

    // Types a name and an amount into the entry box and confirms each.
    void SignUp(const vcl::String& name, const vcl::String& amount)
    {
        Form1->Edit1->SetText(name);
        Form1->Button3->QtClick();
        Form1->Edit1->SetText(amount);
        Form1->Button4->QtClick();
    }

    // Forgets what was recorded so far; the clock keeps running.
    void ClearRecord()
    {
        waits.clear();
        frames.clear();
        drawsTaken = 0;
    }

    long long TotalWait() const
    {
        long long sum = 0;
        for (int w : waits)
            sum += w;
        return sum;
    }

    // The main window as it is painted now.
    static QImage Grab() { return Form1->QtWindow()->grab().toImage(); }
    // The main window as the screen holds it: only what a Refresh has painted,
    // so a test can tell what the player sees during a pause.
    static QImage GrabScreen()
    {
        const QWidget* window = Form1->QtWindow();
        return window->screen()->grabWindow(window->winId()).toImage();
    }

    long long clock = 0;
    std::vector<int> waits;
    std::vector<TableFrame> frames;
    std::deque<int> draws; // the scripted results of Random; 0 once they run out
    // Called at every wait once it is recorded: a test looks at the table during a pause.
    std::function<void(int ms)> onSleep;
    // Called at every Refresh of the table once its frame is recorded: a test
    // grabs the window at the moment something first shows.
    std::function<void()> onFrame;
    int drawsTaken = 0;
};
