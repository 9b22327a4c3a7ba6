import type { CallMetadata } from '../types';

/** The text of a call message, from its outcome and kind. */
export function callMessageLabel(metadata: Pick<CallMetadata, 'kind' | 'status'>): string {
  const video = metadata.kind === 'video';
  switch (metadata.status) {
    case 'declined':
      return 'Call declined';
    case 'unavailable':
      return video ? 'Video call unavailable' : 'Voice call unavailable';
    case 'ended':
      return video ? 'Video call ended' : 'Voice call ended';
    default:
      return video ? 'Missed video call' : 'Missed voice call';
  }
}
