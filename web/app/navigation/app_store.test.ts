// @vitest-environment jsdom
import { useAppStore, initialAppState, registerFeatureStores } from './app_store';

const store = () => useAppStore.getState();

beforeEach(() => {
  localStorage.clear();
  useAppStore.setState(initialAppState());
});

describe('setActiveView', () => {
  it('opens the hrms overview tab every time and reopens the last social tab', () => {
    store().setActiveView('hrms', { hrmsTab: 'leave' });
    store().setActiveView('home');
    store().setActiveView('hrms');
    expect(store().hrmsTab).toBe('overview');
    store().setActiveView('social');
    expect(store().socialTab).toBe('overview');
    store().setActiveView('social', { socialTab: 'calendar' });
    store().setActiveView('home');
    expect(store().socialTab).toBeNull();
    store().setSocialTab('inbox');
    store().setActiveView('social');
    expect(store().socialTab).toBe('inbox');
  });

  it('remembers the view shown before the current one, not the current one opened again', () => {
    expect(store().previousView).toBeNull();
    store().setActiveView('payroll');
    store().setActiveView('help', { helpTab: 'faqs' });
    store().setActiveView('help', { helpTab: 'tickets' });
    expect([store().activeView, store().previousView]).toEqual(['help', 'payroll']);
    store().setOrganisation('o2');
    expect(store().previousView).toBeNull();
  });

  it('clears the unread count of the channel it opens', () => {
    store().incrementChannelUnread('c1');
    store().incrementChannelUnread('c2');
    store().setActiveView('channel', { channelId: 'c1' });
    expect(store().unreadByChannel).toEqual({ c2: 1 });
    expect(store().activeChannelId).toBe('c1');
  });

  it('puts the current call on hold when another meeting opens, and resumes it after', () => {
    store().setActiveView('voice', { meetingId: 'm1' });
    store().setCallMinimized(true);
    store().setActiveView('meeting', { meetingId: 'm2' });
    expect([store().activeMeetingId, store().activeCallKind, store().callMinimized]).toEqual(['m2', 'meeting', false]);
    expect(store().heldCalls).toEqual([{ meetingId: 'm1', kind: 'voice' }]);
    store().setAutoJoinMeeting('m2');
    store().clearActiveCall();
    expect([store().activeMeetingId, store().activeCallKind, store().autoJoinMeetingId]).toEqual(['m1', 'voice', null]);
    expect(store().heldCalls).toEqual([]);
  });

  it('keeps the open board for its own views and forgets it elsewhere', () => {
    store().setActiveView('canvas-board', { canvasId: 'b1', commentId: 'k1' });
    expect(store().pendingCanvasCommentId).toBe('k1');
    store().setActiveView('canvas-board');
    expect([store().activeCanvasId, store().pendingCanvasCommentId]).toEqual(['b1', null]);
    store().setActiveView('home');
    expect(store().activeCanvasId).toBeNull();
  });

  it('holds and resumes calls', () => {
    store().setActiveView('meeting', { meetingId: 'm1' });
    store().holdActiveCall();
    expect([store().activeMeetingId, store().heldCalls]).toEqual([null, [{ meetingId: 'm1', kind: 'meeting' }]]);
    store().setActiveView('voice', { meetingId: 'm2' });
    store().resumeCall('m1');
    expect([store().activeMeetingId, store().heldCalls]).toEqual(['m1', [{ meetingId: 'm2', kind: 'voice' }]]);
  });
});

describe('panels, organisation and cards', () => {
  it.each([
    [1600, 500, 360],
    [1000, 500, 250],
    [1600, 100, 180],
  ])('in a %i px window the sidebar width %i is stored as %i', (width, px, want) => {
    window.innerWidth = width;
    store().setSidebarWidth(px);
    expect(store().sidebarWidth).toBe(want);
  });

  it('switching organisation returns home and resets its state, keeping the e-mail tab', () => {
    localStorage.setItem('zentrova-one:o2:activeWorkspace', 'w2');
    store().setActiveView('meeting', { meetingId: 'm1' });
    store().setActiveView('email', { emailTab: 'sent' });
    store().incrementChannelUnread('c1');
    store().setOrganisation('o2');
    expect(store()).toMatchObject({
      organisationId: 'o2',
      activeView: 'home',
      activeMeetingId: null,
      emailTab: 'sent',
      unreadByChannel: {},
      activeWorkspaceId: 'w2',
    });
  });

  it("clears the features' own stores before its own reset, until they are taken back", () => {
    useAppStore.setState({ organisationId: 'o1' });
    const clearedIn: (string | null)[] = [];
    const off = registerFeatureStores([{ resetForOrganisation: () => clearedIn.push(store().organisationId) }]);
    store().setOrganisation('o2');
    off();
    store().setOrganisation('o3');
    expect(clearedIn).toEqual(['o1']);
  });

  it('replaces a notification card with the same id', () => {
    store().addNotificationToast({ id: 'n1', title: 'a' });
    store().addNotificationToast({ id: 'n1', title: 'b' });
    store().addNotificationToast({ title: 'c' });
    expect(store().notificationToasts.map((t) => t.title)).toEqual(['b', 'c']);
    store().removeNotificationToast('n1');
    expect(store().notificationToasts).toHaveLength(1);
  });
});
