/** A to-do of the member's own, kept apart from project tasks. */
export interface PersonalTodo {
  id: string;
  title: string;
  dueDate?: string | null;
  completedAt?: string | null;
}

/** A meeting as the home screens read it. */
export interface Meeting {
  id: string;
  title: string;
  type?: string;
  status: 'scheduled' | 'started' | 'ended' | 'cancelled' | string;
  scheduledAt?: string | null;
  startedAt?: string | null;
  createdAt?: string;
  durationMinutes?: number | null;
}

/** A pending AI action waiting for the member's confirmation. */
export interface PendingAiAction {
  id: string;
  actionType: 'create_task' | 'send_meeting_summary_email' | string;
  status?: string;
}
