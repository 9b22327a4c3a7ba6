import { afterEach, describe, expect, it } from 'vitest';
import { setActiveView, useAppStore } from './app_store';
import { setLeaveGuard } from './leave_guard';

let remove: (() => void) | null = null;
afterEach(() => {
  remove?.();
  remove = null;
  setActiveView('home');
});

describe('leaving a screen with unsaved work', () => {
  const cases: [string, (() => boolean) | null, string][] = [
    ['moves at once without a guard', null, 'inbox'],
    ['moves at once when the guard lets go', () => true, 'inbox'],
    ['stays when the guard refuses', () => false, 'home'],
  ];
  it.each(cases)('%s', (_case, guard, want) => {
    if (guard) remove = setLeaveGuard(guard);
    setActiveView('inbox');
    expect(useAppStore.getState().activeView).toBe(want);
  });

  it('moves only once the question is answered yes', async () => {
    let answer!: (yes: boolean) => void;
    remove = setLeaveGuard(() => new Promise<boolean>((resolve) => (answer = resolve)));
    setActiveView('inbox');
    expect(useAppStore.getState().activeView).toBe('home');
    answer(true);
    await Promise.resolve();
    await Promise.resolve();
    expect(useAppStore.getState().activeView).toBe('inbox');
  });

  it('a removed guard asks no more, and removing an older guard keeps the newer one', () => {
    const older = setLeaveGuard(() => false);
    remove = setLeaveGuard(() => false);
    older();
    setActiveView('inbox');
    expect(useAppStore.getState().activeView).toBe('home');
    remove();
    remove = null;
    setActiveView('inbox');
    expect(useAppStore.getState().activeView).toBe('inbox');
  });
});
