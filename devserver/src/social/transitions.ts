/**
 * Which post statuses each action starts from. The routes refuse an action from any other status
 * (409), so a client that offers a button by the same table can never move a post the wrong way.
 */
import type { PostStatus } from './records.ts';

export type PostAction = 'edit' | 'submit' | 'decide' | 'schedule' | 'publish' | 'cancel' | 'remove';

const ALL_BUT = (...not: PostStatus[]) => (s: PostStatus) => !not.includes(s);
const ONE_OF = (...of: PostStatus[]) => (s: PostStatus) => of.includes(s);

export const POST_TRANSITIONS: Record<PostAction, (status: PostStatus) => boolean> = {
  edit: ALL_BUT('publishing', 'published', 'cancelled'),
  submit: ONE_OF('draft', 'changes_requested', 'rejected'),
  decide: ONE_OF('pending_approval'),
  // A draft may go straight out while no approval is required; the route checks that.
  schedule: ONE_OF('draft', 'approved', 'scheduled'),
  publish: ONE_OF('draft', 'approved', 'scheduled', 'failed', 'partially_failed'),
  cancel: ONE_OF('scheduled', 'publishing'),
  remove: ALL_BUT('publishing'),
};
