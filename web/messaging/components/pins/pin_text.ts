export const PIN_TEXT = {
  dialogTitle: 'Pin message',
  attachment: 'Attachment',
  time: 'Time',
  notify: 'Notify participants',
  cancel: 'Cancel',
  pin: 'Pin',
  jump: 'Jump to pinned message',
  next: 'Show the next pinned message',
  separator: ' : ',
};

export const PIN_DURATIONS = [
  { label: 'Forever', minutes: undefined },
  { label: '24 hours', minutes: 1440 },
  { label: '7 days', minutes: 10080 },
  { label: '30 days', minutes: 43200 },
] as const;
