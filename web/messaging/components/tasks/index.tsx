// Stand-in: the task-from-message dialog replaces this file. The props are final.

export interface TaskSource {
  messageId: string;
  channelId: string | null;
  content: string;
}

export interface CreateTaskFromMessageDialogProps {
  source: TaskSource | null;
  close(): void;
}

export function CreateTaskFromMessageDialog(_props: CreateTaskFromMessageDialogProps) {
  return null;
}
