#pragma once
// The typed facade through which the game reads and writes its saved values. Every read and
// write goes to the plain store; nothing is cached.
namespace framework {

class IDataManager;

class DataContainer {
public:
    explicit DataContainer(IDataManager& dataManager) : _dataManager(dataManager) {}

    float MasterVolume() const;
    void SetMasterVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);
    int CurrentRifle() const;
    void SetCurrentRifle(int value);
    int Money() const;
    void SetMoney(int value);
    int Meat() const;
    void SetMeat(int value);
    bool IsFirstLaunch() const;
    void SetIsFirstLaunch(bool value);
    /// The player's haptics switch; on when never stored.
    bool Vibration() const;
    void SetVibration(bool value);

private:
    IDataManager& _dataManager;
};

}  // namespace framework
