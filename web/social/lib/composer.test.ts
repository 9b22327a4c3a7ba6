import { captionLimit, captionPieces, composerBody, EMPTY_FORM, hashtagsOf, insertAt, isoToTyped, offeredPlatforms, previewPlatform, togglePlatform, typedTimeToIso } from './composer';

const account = (id: string, provider: string, maxCaptionLength?: number) => ({ id, provider, capabilities: { maxCaptionLength: maxCaptionLength as number } });
const ACCOUNTS = [account('x1', 'x', 280), account('ig', 'instagram', 2200), account('fb', 'facebook', 63206), account('li', 'linkedin'), account('x2', 'x', 280)];

describe('caption limit', () => {
  it.each([
    [[], 3000],
    [['x1', 'ig'], 280],
    [['ig'], 2200],
    [['fb'], 3000],
    [['li'], 3000],
    [['fb', 'ig', 'li'], 2200],
  ])('accounts %j allow %i characters', (chosen, limit) => expect(captionLimit(ACCOUNTS, chosen)).toBe(limit));
});

describe('hashtags of a caption', () => {
  it.each([
    ['#Launch, #launch and #Launch again', ['Launch', 'launch']],
    ['No tags here # alone', []],
    ['Café #über_cool #日本 #2026!', ['über_cool', '日本', '2026']],
    ['#a#b', ['a', 'b']],
  ])('%s', (caption, tags) => expect(hashtagsOf(caption)).toEqual(tags));

  it('is what the post body carries, with the first ten media only', () => {
    const body = composerBody({ ...EMPTY_FORM, caption: 'Go #Launch', mediaAssetIds: Array.from({ length: 12 }, (_, i) => `m${i}`), title: '  T  ' });
    expect(body).toMatchObject({ hashtags: ['Launch'], title: 'T' });
    expect(body.mediaAssetIds).toHaveLength(10);
  });

  it('cuts the caption into text and highlighted tags', () => {
    expect(captionPieces('Hi #one and #two.')).toEqual([
      { text: 'Hi ', tag: false }, { text: '#one', tag: true }, { text: ' and ', tag: false }, { text: '#two', tag: true }, { text: '.', tag: false },
    ]);
  });
});

describe('platforms', () => {
  it('offers a platform with an account or a configured application, in the composer order', () => {
    expect(offeredPlatforms([{ provider: 'x' }, { provider: 'facebook' }], [{ provider: 'tiktok', configured: true }, { provider: 'pinterest', configured: false }]))
      .toEqual(['facebook', 'x', 'tiktok']);
  });

  it.each([
    ['chooses every account of the platform', [], 'x', ['x1', 'x2']],
    ['adds the missing ones when some are chosen', ['x1', 'ig'], 'x', ['x1', 'ig', 'x2']],
    ['clears them all when all are chosen', ['x1', 'ig', 'x2'], 'x', ['ig']],
    ['changes nothing for a platform without accounts', ['ig'], 'tiktok', ['ig']],
  ])('a chip click %s', (_name, chosen, provider, want) => expect(togglePlatform(chosen, ACCOUNTS, provider)).toEqual(want));

  it.each([
    ['the chosen tab', 'linkedin', ['x1'], 'linkedin'],
    ['the first chosen account', null, ['ig', 'x1'], 'instagram'],
    ['the first offered', null, [], 'x'],
  ])('the preview shows %s', (_name, tab, chosen, want) => expect(previewPlatform(tab, chosen, ACCOUNTS, ['x', 'facebook'])).toBe(want));

  it('the preview falls back to Facebook when nothing is offered', () => expect(previewPlatform(null, [], [], [])).toBe('facebook'));
});

describe('insertion at the cursor', () => {
  it.each([
    ['at the end without a cursor', 'Hello', null, ' 🚀', 'Hello 🚀', 8],
    ['at the cursor', 'Hello world', { start: 5, end: 5 }, ' #', 'Hello # world', 7],
    ['over a selection', 'Hello world', { start: 6, end: 11 }, '{variable}', 'Hello {variable}', 16],
    ['at the end when the cursor is past it', 'Hi', { start: 9, end: 9 }, '!', 'Hi!', 3],
  ])('%s', (_name, text, selection, insert, want, cursor) => expect(insertAt(text, selection, insert)).toEqual({ text: want, cursor }));
});

describe('typed times', () => {
  it.each([
    ['2026-03-02T09:00', 'Asia/Kolkata', '2026-03-02T03:30:00.000Z'],
    ['2026-03-02T01:30', 'Asia/Kolkata', '2026-03-01T20:00:00.000Z'],
    ['2026-07-01T09:00', 'Europe/Berlin', '2026-07-01T07:00:00.000Z'],
    ['2026-01-01T09:00', 'UTC', '2026-01-01T09:00:00.000Z'],
  ])('%s in %s is %s', (typed, zone, iso) => {
    expect(typedTimeToIso(typed, zone)).toBe(iso);
    expect(isoToTyped(iso, zone)).toBe(typed);
  });

  it.each(['', 'tomorrow', '2026-13-01T09:00'])('"%s" is no time', (typed) => expect(typedTimeToIso(typed, 'UTC')).toBeNull());
});
