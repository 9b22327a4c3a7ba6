import { TypingSignal } from './typing_signal';

/** A hand-driven clock: `fire()` runs the pending timer as if 2,500 ms had passed. */
function harness() {
  const calls: [boolean, string][] = [];
  let pending: (() => void) | null = null;
  let restarts = 0;
  const signal = new TypingSignal(() => (typing, channel) => calls.push([typing, channel]), {
    set: (run) => ((pending = run), ++restarts),
    clear: () => (pending = null),
  });
  return { signal, calls, fire: () => pending?.(), restarts: () => restarts, hasTimer: () => pending !== null };
}

describe('typing signal', () => {
  it('sends typing once, restarts the timer on each change, and stops when it runs out', () => {
    const t = harness();
    t.signal.changed('c1', 'h');
    t.signal.changed('c1', 'hi');
    expect(t.calls).toEqual([[true, 'c1']]);
    expect(t.restarts()).toBe(2);
    t.fire();
    expect(t.calls).toEqual([[true, 'c1'], [false, 'c1']]);
  });

  it('stops at once when the text is emptied, and only once', () => {
    const t = harness();
    t.signal.changed('c1', 'h');
    t.signal.changed('c1', '  ');
    t.signal.stop();
    expect(t.calls).toEqual([[true, 'c1'], [false, 'c1']]);
    expect(t.hasTimer()).toBe(false);
  });

  it('stops for the channel it was typing in when the channel changes', () => {
    const t = harness();
    t.signal.changed('c1', 'h');
    t.signal.changed('c2', 'h');
    expect(t.calls).toEqual([[true, 'c1'], [false, 'c1'], [true, 'c2']]);
  });

  it('sends nothing without a channel', () => {
    const t = harness();
    t.signal.changed(undefined, 'h');
    t.signal.stop();
    expect(t.calls).toEqual([]);
  });
});
