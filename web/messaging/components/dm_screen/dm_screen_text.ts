/** Texts of the direct messages screen and its dialog. */
export const DM_TEXT = {
  messages: 'Messages',
  newDirectMessage: 'New direct message',
  noConversations: 'No conversations yet.',
  empty: 'No messages yet.',
  placeholder: (name: string | null) => `Message ${name ?? 'contact'}`,
  members: (count: number) => `${count} members`,
  directMessage: 'Direct message',
  typing: 'typing…',
  lastSeen: (time: string) => ` · last seen ${time}`,
  seen: 'Seen',
  startVoiceCall: 'Start voice call',
  startVideoCall: 'Start video call',
  details: 'Conversation details',
  voiceTitle: (title: string) => `${title} voice call`,
  videoTitle: (title: string) => `${title} video call`,
} as const;

export const NEW_DM_TEXT = {
  title: 'New direct message',
  description: 'Choose one or more organisation members.',
  noMembers: 'No organisation members available.',
  create: 'Create',
  creating: 'Creating…',
  failed: "Couldn't start the conversation.",
} as const;
