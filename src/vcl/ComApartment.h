// COM for the user-interface thread.
#pragma once

// The user-interface thread's membership of a single-threaded COM apartment, for as long as the
// object lives: the shell needs one to open shortcuts and documents. When COM cannot be set up
// the program goes on without it, and the shell opens what it can.
class TComApartment {
public:
    TComApartment();
    ~TComApartment();
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool joined_;
};
