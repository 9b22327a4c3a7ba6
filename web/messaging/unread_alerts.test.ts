import { useAppStore } from '../app/navigation';
import { AlertMemory } from './lib/alert_memory';
import { countUnread } from './realtime';
import { appUnreadAlerts, clearUnreadOfChannelOnScreen } from './unread_alerts';
import { msg } from './testing/message_fixtures';

beforeEach(() => useAppStore.setState({ activeView: 'home', activeChannelId: null, unreadByChannel: {} }));

describe('unread counts over the app store', () => {
  it.each([
    ['the channel view of that channel', 'channel', 'c1', {}],
    ['the direct-message view of that channel', 'dm', 'c1', {}],
    ['the channel view of another channel', 'channel', 'c2', { c1: 1 }],
    ['another view', 'projects', null, { c1: 1 }],
  ])('a message from someone else while %s', (_name, view, channelId, want) => {
    useAppStore.setState({ activeView: view, activeChannelId: channelId });
    const alerts = { ...appUnreadAlerts(new AlertMemory(), () => 'me'), playNotificationSound: () => {} };
    countUnread(msg('m1', { channelId: 'c1' }), alerts);
    expect(useAppStore.getState().unreadByChannel).toEqual(want);
  });

  it('clears the count of the conversation on screen when the window comes back', () => {
    useAppStore.setState({ activeView: 'channel', activeChannelId: 'c1', unreadByChannel: { c1: 3, c2: 1 } });
    clearUnreadOfChannelOnScreen();
    expect(useAppStore.getState().unreadByChannel).toEqual({ c2: 1 });
  });
});
