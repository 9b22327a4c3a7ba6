import { findMessage, JUMP_MAX_PAGE_FETCHES, JUMP_PAGE_WAIT_MS } from './jump_to_message';

/** A conversation whose message `target` sits `pagesBack` pages back, with `pagesOlder` older pages at all. */
function conversation(pagesBack: number, pagesOlder: number) {
  let loaded = 0;
  const waits: number[] = [];
  return {
    get fetched() { return loaded; },
    waits,
    deps: {
      isLoaded: (id: string) => id === 'target' && loaded >= pagesBack,
      hasOlder: () => loaded < pagesOlder,
      fetchOlder: async () => void (loaded += 1),
      wait: async (ms: number) => void waits.push(ms),
    },
  };
}

describe('jump to a message', () => {
  it.each([
    ['loaded already', 0, 30, true, 0],
    ['3 pages back', 3, 30, true, 3],
    ['20 pages back', 20, 30, true, 20],
    ['25 pages back: stops after 20 fetches', 25, 30, false, JUMP_MAX_PAGE_FETCHES],
    ['missing: stops at the oldest page', 99, 4, false, 4],
  ])('%s', async (_name, back, older, found, fetches) => {
    const c = conversation(back, older);
    expect(await findMessage('target', c.deps)).toBe(found);
    expect(c.fetched).toBe(fetches);
    expect(c.waits.every((ms) => ms === JUMP_PAGE_WAIT_MS)).toBe(true);
  });
});
