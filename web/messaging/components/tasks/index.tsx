export { CreateTaskFromMessageDialog, type CreateTaskFromMessageDialogProps, type TaskSource } from './create_task_from_message_dialog';
export { TASK_TEXT, TASK_STATUS_LABELS, taskFieldsFromText } from './task_text';
