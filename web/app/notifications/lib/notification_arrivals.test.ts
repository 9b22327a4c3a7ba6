import { SoundGate } from '../../lib';
import { BURST_CARD_ID, NotificationArrivals, type NotificationCard } from './notification_arrivals';

function setUp(onScreen: string | null = null) {
  let now = 0;
  const cards: NotificationCard[] = [];
  const read: string[] = [];
  let sounds = 0;
  let invalidations = 0;
  const arrivals = new NotificationArrivals({
    now: () => now,
    channelOnScreen: (id) => id === onScreen,
    markRead: async (id) => read.push(id),
    playSound: () => sounds++,
    present: async (n) => ({ title: n.title ?? '', body: n.body ?? '' }),
    showCard: (card) => {
      const i = cards.findIndex((c) => c.id === card.id);
      if (i === -1) cards.push(card);
      else cards[i] = card;
    },
    invalidateCounts: () => invalidations++,
  });
  const gate = new SoundGate(() => now);
  const arrive = async (id: string, extra: Record<string, unknown> = {}) => {
    arrivals.handle({ id, title: `T${id}`, body: '', resourceType: 'task', resourceId: `r${id}`, ...extra }, gate);
    await Promise.resolve();
    await Promise.resolve();
  };
  return { arrive, cards, read, advance: (ms: number) => (now += ms), counts: () => ({ sounds, invalidations }) };
}

describe('live notifications', () => {
  it('the same notification delivered twice shows one card and sounds once', async () => {
    const t = setUp();
    await t.arrive('n1');
    t.advance(5000);
    await t.arrive('n1');
    expect(t.cards.map((c) => c.id)).toEqual(['n1']);
    expect(t.counts()).toEqual({ sounds: 1, invalidations: 2 });
  });

  it('five within 10 s show three cards and then one burst card reading 4, then 5', async () => {
    const t = setUp();
    const titles: string[][] = [];
    for (const id of ['1', '2', '3', '4', '5']) {
      await t.arrive(id);
      t.advance(1000);
      titles.push(t.cards.map((c) => c.title));
    }
    expect(titles[3]).toEqual(['T1', 'T2', 'T3', '4 new notifications']);
    expect(titles[4]).toEqual(['T1', 'T2', 'T3', '5 new notifications']);
    expect(t.cards.find((c) => c.id === BURST_CARD_ID)?.body).toBe(
      'Several notifications arrived at once — open the inbox to review them.',
    );
  });

  it('arrivals older than 10 s no longer count towards a burst', async () => {
    const t = setUp();
    for (const id of ['1', '2', '3']) await t.arrive(id);
    t.advance(10_000);
    await t.arrive('4');
    expect(t.cards.map((c) => c.id)).toEqual(['1', '2', '3', '4']);
  });

  it('a message notification for the open channel is marked read and shows nothing', async () => {
    const t = setUp('c1');
    await t.arrive('n1', { resourceType: 'message', link: '/channels/c1' });
    expect([t.cards, t.read, t.counts().sounds]).toEqual([[], ['n1'], 0]);
  });

  it('no second sound for the same resource, and none within a second', async () => {
    const t = setUp();
    await t.arrive('n1', { resourceId: 'r' });
    t.advance(500);
    await t.arrive('n2', { resourceId: 'other' });
    t.advance(2000);
    await t.arrive('n3', { resourceId: 'r' });
    expect(t.counts().sounds).toBe(1);
    await t.arrive('n4', { resourceId: 'fresh' });
    expect(t.counts().sounds).toBe(2);
  });
});
