// @vitest-environment jsdom
import { playLoopingSound, playSound, setSoundFactory, type SoundElement } from './sounds';

function fakeAudio(refuse: boolean) {
  const made: Array<SoundElement & { plays: number; paused: boolean }> = [];
  setSoundFactory(() => {
    const listeners: Record<string, () => void> = {};
    const audio = {
      loop: false,
      currentTime: 5,
      plays: 0,
      paused: false,
      play() {
        audio.plays++;
        if (refuse && audio.plays === 1) return Promise.reject(Object.assign(new Error('blocked'), { name: 'NotAllowedError' }));
        return Promise.resolve();
      },
      pause() {
        audio.paused = true;
      },
      addEventListener(type: string, listener: () => void) {
        listeners[type] = listener;
      },
      end: () => listeners.ended?.(),
    };
    made.push(audio);
    return audio;
  });
  return made;
}

describe('sounds', () => {
  it('a sound refused before any interaction plays on the first key press', async () => {
    const made = fakeAudio(true);
    void playSound('/sounds/notification-sound.mp3');
    await Promise.resolve();
    await Promise.resolve();
    expect(made[0]!.plays).toBe(1);
    window.dispatchEvent(new KeyboardEvent('keydown'));
    expect(made[0]!.plays).toBe(2);
  });

  it('a looping sound stops by pausing and rewinding', () => {
    const made = fakeAudio(false);
    const stop = playLoopingSound('/sounds/incoming-call-sound.mp3');
    expect(made[0]!.loop).toBe(true);
    stop();
    expect([made[0]!.paused, made[0]!.currentTime]).toEqual([true, 0]);
  });

  it('resolves when the sound ends', async () => {
    const made = fakeAudio(false);
    const played = playSound('/sounds/hang-up-sound.mp3', 1750);
    (made[0] as unknown as { end: () => void }).end();
    await expect(played).resolves.toBeUndefined();
  });
});
