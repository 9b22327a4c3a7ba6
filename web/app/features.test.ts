import { registeredRealtimeHandlers } from './realtime';
import { registeredFrameOverlays, registeredFrameProviders, registeredSearchSources } from './frame/runtime_registry';
import { FEATURES, prepareFeatures, startFeatures } from './features';
import { registeredHelpTabs } from './frame/help/help_tab_registry';
import { registeredGuestScreen } from './startup/guest_screen_registry';
import { featureRuntimes } from './startup/workspace_ready';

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
    expect(registeredSearchSources().map((source) => source.id).sort()).toEqual(
      ['admin', 'ai-summaries', 'channels', 'drive-files', 'hrms', 'interview', 'meetings', 'members', 'projects'],
    );
    stop();
    expect(registeredSearchSources()).toEqual([]);
  });

  it('declares each kind of the server\'s search results in exactly one feature', async () => {
    const stop = await startFeatures();
    const declared = registeredSearchSources().flatMap((source) => Object.keys(source.serverKinds ?? {}));
    stop();
    expect(declared.sort()).toEqual([
      'ai-summary', 'approval', 'candidate', 'channel', 'employee', 'file', 'hrms-attendance', 'hrms-leave', 'interview-session',
      'meeting', 'meeting-chat', 'message', 'organisation', 'project', 'project-comment', 'task', 'user', 'voice-room', 'workspace',
    ]);
  });

  it("hands the frame the features' providers and overlays, and takes them back", async () => {
    const stop = await startFeatures();
    expect([registeredFrameProviders().length, registeredFrameOverlays().length]).toEqual([1, 4]);
    stop();
    expect([registeredFrameProviders().length, registeredFrameOverlays().length]).toEqual([0, 0]);
  });

  it("hands the help centre the features' tabs, and takes them back", async () => {
    const stop = await startFeatures();
    expect(registeredHelpTabs().map((tab) => [tab.id, tab.label])).toEqual([['tickets', 'Support Tickets']]);
    expect(typeof (await registeredHelpTabs()[0]!.tab()).default).toBe('function');
    stop();
    expect(registeredHelpTabs()).toEqual([]);
  });

  it('at the page\'s start hands over the guest screen at once, and loads the runtimes only when the workspace asks', async () => {
    const before = registeredRealtimeHandlers().length;
    const stop = prepareFeatures();
    // The first render (a page opened at a meeting link) needs the guest screen; the sign-in screen needs no runtime.
    expect(registeredGuestScreen()).not.toBeNull();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(registeredRealtimeHandlers()).toHaveLength(before);
    await featureRuntimes();
    expect(registeredRealtimeHandlers().length).toBeGreaterThan(before);
    stop();
    expect(registeredGuestScreen()).toBeNull();
    expect(registeredRealtimeHandlers()).toHaveLength(before);
  });
});
