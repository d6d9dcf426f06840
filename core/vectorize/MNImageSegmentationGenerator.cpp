#include "core/vectorize/MNImageSegmentationGenerator.h"

#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"

MNImageSegmentationGenerator::~MNImageSegmentationGenerator() = default;

void MNImageSegmentationGenerator::cancel()
{
    if (m_isRunning)
        m_isCanceled = true;
}

void MNImageSegmentationGenerator::machineLearningDidUpdateProgress(MNBaseMachineLearning&)
{
}
