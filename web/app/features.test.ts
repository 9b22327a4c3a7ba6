import { registeredRealtimeHandlers } from './realtime';
import { registeredSearchSources } from './frame/search/search_registry';
import { FEATURES, startFeatures } from './features';

describe('the feature list at start-up', () => {
  it("hands every feature's realtime handlers to the connection, and takes them back", async () => {
    const before = registeredRealtimeHandlers().length;
    const stop = await startFeatures();
    const runtimes = await Promise.all(FEATURES.map((feature) => feature.runtime?.()));
    const handlers = runtimes.flatMap((runtime) => (runtime?.realtime ? [runtime.realtime] : []));
    expect(handlers.length).toBeGreaterThanOrEqual(2);
    expect(registeredRealtimeHandlers().slice(before)).toEqual(handlers);
    stop();
    expect(registeredRealtimeHandlers()).toHaveLength(before);
  });

  it("gives messages to messaging's handlers and every connection a ring of outgoing calls", async () => {
    const stop = await startFeatures();
    const events = registeredRealtimeHandlers().flatMap((handlers) => Object.keys(handlers.events ?? {}));
    expect(events).toContain('message.created');
    expect(registeredRealtimeHandlers().some((handlers) => handlers.connect)).toBe(true);
    stop();
  });

  it("hands the features' search sources to the palette, and takes them back", async () => {
    const stop = await startFeatures();
    expect(registeredSearchSources().map((source) => source.id).sort()).toEqual(['admin', 'channels', 'meetings', 'members', 'projects']);
    stop();
    expect(registeredSearchSources()).toEqual([]);
  });
});
