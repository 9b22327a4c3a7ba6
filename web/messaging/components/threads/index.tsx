export { ThreadPanel, type ThreadPanelProps } from './thread_panel';
export { THREAD_TEXT, ADD_PEOPLE_TEXT, CHANNEL_FROM_THREAD_TEXT, THREAD_TASK_TEXT, LINK_COPIED_MS } from './thread_text';
export { threadLink, suggestedChannelName, threadTaskTitle } from './thread_rules';
