import { ApiError } from '../api';
import { abortMultipartUpload, completeMultipartUpload, initMultipartUpload, reportUploadedParts, signUploadParts } from './api';
import { partBatches, partRange, uploadPercent } from './lib/multipart_plan';
import { cancelledError, uploadNetwork } from './upload_network';
import { missingEtagText, partFailedText } from './upload_texts';
import type { FileRecord, UploadDescription, UploadedPart } from './types';

/**
 * A large file in parts, one at a time and in order, each PUT straight to
 * storage; part addresses are signed and the uploaded parts (with their ETags)
 * reported a batch at a time. Any failure aborts the session on the server
 * and fails with the original error.
 */
export async function multipartUpload(
  file: Blob,
  description: UploadDescription,
  onProgress?: (percent: number) => void,
  signal?: AbortSignal,
): Promise<FileRecord> {
  const { sessionId, partCount, partSize } = await initMultipartUpload(description);
  let finishedBytes = 0;
  try {
    for (const batch of partBatches(partCount)) {
      const addresses = await signUploadParts(sessionId, batch);
      const parts: UploadedPart[] = [];
      for (const n of batch) {
        if (signal?.aborted) throw cancelledError();
        const { start, end } = partRange(n, partSize, file.size);
        const url = addresses[String(n)];
        if (!url) throw new ApiError(0, partFailedText(n, partCount));
        const { status, etag } = await uploadNetwork().putBlob(url, file.slice(start, end), {
          headers: { 'Content-Type': description.mimeType },
          onProgress: (sent) => onProgress?.(uploadPercent(finishedBytes + sent, file.size)),
          signal,
        });
        if (status < 200 || status > 299) throw new ApiError(status, partFailedText(n, partCount));
        if (!etag) throw new ApiError(0, missingEtagText(n));
        parts.push({ partNumber: n, etag, size: end - start });
        finishedBytes += end - start;
        onProgress?.(uploadPercent(finishedBytes, file.size));
      }
      await reportUploadedParts(sessionId, parts);
    }
    return await completeMultipartUpload(sessionId);
  } catch (error) {
    await abortMultipartUpload(sessionId).catch(() => {});
    throw error;
  }
}
