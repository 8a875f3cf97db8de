// The program whose run the recordings of the lesson's stage tests (stages.js) hold, written there
// by hand as its recording build would record it, each case with the change it makes: a box made on
// the heap, which writes its line as it is destroyed.
#include <iostream>

struct Box {
    int number;
    explicit Box(int made) : number(made) {}
    ~Box() { std::cout << "Destruct " << number << std::endl; }
};

int main()
{
    Box* box = new Box(1);
    delete box;
    return 0;
}
