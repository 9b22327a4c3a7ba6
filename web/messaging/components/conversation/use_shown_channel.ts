import { useEffect } from 'react';
import { useAppStore } from '../../../app/navigation';

/**
 * Records the conversation a screen actually shows as the active channel (when the view was opened
 * without one, or with one it does not show), so unread counting knows it is on screen.
 */
export function useShownChannel(channelId: string | null) {
  const activeChannelId = useAppStore((state) => state.activeChannelId);
  useEffect(() => {
    if (!channelId) return;
    const store = useAppStore.getState();
    if (activeChannelId !== channelId) useAppStore.setState({ activeChannelId: channelId });
    store.clearChannelUnread(channelId);
  }, [channelId, activeChannelId]);
}
