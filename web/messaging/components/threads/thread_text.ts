export const THREAD_TEXT = {
  title: 'Thread',
  actions: 'Thread actions',
  close: 'Close thread',
  following: 'Following',
  addPeopleButton: 'Add people to thread',
  copyThreadLink: 'Copy thread link',
  loadOlder: 'Load older replies',
  loading: 'Loading…',
  noReplies: 'No replies yet.',
  replyPlaceholder: 'Reply in thread',
  uploadFailed: "Couldn't upload the file",
  follow: 'Follow thread',
  unfollow: 'Unfollow thread',
  addPeople: 'Add people',
  createChannel: 'Create channel from thread',
  convertToTask: 'Convert to task',
  copyLink: 'Copy link',
  linkCopied: 'Link copied',
};

export const ADD_PEOPLE_TEXT = {
  title: 'Add people to thread',
  description: 'Participants follow the thread and get notified about replies.',
  owner: 'Owner',
  members: 'Members',
  inThread: 'In thread',
  none: 'No channel members found.',
  selected: ' selected',
  cancel: 'Cancel',
  add: 'Add',
  adding: 'Adding…',
  failed: "Couldn't update participants.",
};

export const CHANNEL_FROM_THREAD_TEXT = {
  title: 'Create channel from thread',
  description: "Start a new channel with the thread's participants.",
  name: 'Channel name',
  private: 'Private channel',
  members: 'Members',
  you: 'You',
  cancel: 'Cancel',
  create: 'Create channel',
  creating: 'Creating…',
  created: (name: string) => `Channel #${name} created`,
  failed: "Couldn't create the channel.",
};

export const THREAD_TASK_TEXT = {
  title: 'Convert thread to task',
  description: 'A task will be created from the parent message of this thread.',
  project: 'Project',
  noProject: '—',
  taskTitle: 'Title',
  taskDescription: 'Description',
  cancel: 'Cancel',
  create: 'Create task',
  creating: 'Creating…',
  failed: "Couldn't create the task.",
  fallbackTitle: 'Task from thread',
};

/** How long "Link copied" stays in the menu. */
export const LINK_COPIED_MS = 2000;
